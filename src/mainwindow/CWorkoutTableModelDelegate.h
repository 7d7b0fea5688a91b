// Draws the queue's icon columns and supplies the editors of its editable cells.
#pragma once

#include <QItemDelegate>
#include <QPixmap>
#include <QStringList>

class CWorkoutTableModelDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CWorkoutTableModelDelegate(QObject *parent = nullptr);

    // The account names that the Username editor offers.
    void setUserNames(const QStringList &names) { m_userNames = names; }
    QStringList userNames() const { return m_userNames; }

    // The list text and picture of a save destination.
    static QString destinationText(int destination);
    QPixmap destinationPicture(int destination) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

public slots:
    // Hands a list editor's choice to the model as soon as it is made.
    void commitAndCloseEditor(const QString &text);

private:
    QPixmap pictureFor(const QModelIndex &index) const;

    QStringList m_userNames;
    QPixmap m_readOnly;
    QPixmap m_editable;
    QPixmap m_disk;
    QPixmap m_web;
    QPixmap m_axo;
    QPixmap m_axo4;
};
