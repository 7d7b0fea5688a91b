// Sizes the queue's columns: each to its contents, the sport and comment columns as the window
// wants them, and the columns with long texts narrowed (their texts elided) until every column
// fits the view's width, again whenever the view changes its width.
#pragma once

#include <QObject>

class QTableView;

class QueueColumnSizer : public QObject
{
    Q_OBJECT

public:
    static constexpr int SportColumnWidth = 100;
    static constexpr int CommentColumnMinWidth = 150;
    // The narrowest a column with long texts becomes.
    static constexpr int NarrowedColumnMinWidth = 60;

    explicit QueueColumnSizer(QTableView *view);

    void sizeColumns();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Narrows the long-text columns, the widest first, until the columns fit the viewport.
    void fitToViewport();

    QTableView *m_view;
    QWidget *m_viewport;
    int m_fittedWidth = -1;
};
