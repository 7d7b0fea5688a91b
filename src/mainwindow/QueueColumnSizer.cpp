#include "QueueColumnSizer.h"

#include "CWorkoutTableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <array>

namespace {
// The columns whose texts can be long; the comment column stretches over what is left.
constexpr std::array<int, 3> NarrowableColumns = {CWorkoutTableModel::ColumnUsername,
                                                  CWorkoutTableModel::ColumnDevice,
                                                  CWorkoutTableModel::ColumnChannels};
} // namespace

QueueColumnSizer::QueueColumnSizer(QTableView *view)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
{
    m_view->setTextElideMode(Qt::ElideRight);
    m_viewport->installEventFilter(this);
}

void QueueColumnSizer::sizeColumns()
{
    m_view->resizeColumnsToContents();
    m_view->setColumnWidth(CWorkoutTableModel::ColumnSport, SportColumnWidth);
    m_view->setColumnHidden(CWorkoutTableModel::ColumnChannels, false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    if (m_view->columnWidth(CWorkoutTableModel::ColumnComment) < CommentColumnMinWidth)
        m_view->setColumnWidth(CWorkoutTableModel::ColumnComment, CommentColumnMinWidth);
    fitToViewport();
}

bool QueueColumnSizer::eventFilter(QObject *watched, QEvent *event)
{
    // Only a change of width matters; the columns are sized afresh, so a wider window gives
    // narrowed texts their room back.
    // The type is tested first: while the view is being destroyed its viewport still sends
    // events, and the view must not be touched then.
    if (event->type() == QEvent::Resize && watched == m_viewport &&
        m_viewport->width() != m_fittedWidth)
        sizeColumns();
    return QObject::eventFilter(watched, event);
}

void QueueColumnSizer::fitToViewport()
{
    // Before the window is laid out the viewport has no meaningful width.
    if (!m_view->isVisible())
        return;
    m_fittedWidth = m_view->viewport()->width();
    const int available = m_fittedWidth - CommentColumnMinWidth;
    int used = 0;
    for (int column = 0; column < CWorkoutTableModel::ColumnComment; ++column)
        used += m_view->isColumnHidden(column) ? 0 : m_view->columnWidth(column);
    int excess = used - available;
    while (excess > 0) {
        // The widest column that can still give some room, and how wide the next one is.
        int widest = -1;
        int widestWidth = NarrowedColumnMinWidth;
        int nextWidth = NarrowedColumnMinWidth;
        for (int column : NarrowableColumns) {
            const int width = m_view->columnWidth(column);
            if (width > widestWidth) {
                nextWidth = widestWidth;
                widest = column;
                widestWidth = width;
            } else {
                nextWidth = std::max(nextWidth, width);
            }
        }
        if (widest < 0)
            return;
        const int cut = std::min(excess, std::max(1, widestWidth - nextWidth));
        m_view->setColumnWidth(widest, widestWidth - cut);
        excess -= cut;
    }
}
