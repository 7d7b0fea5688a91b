// Draws the queue's icon columns and supplies the editors of its editable cells.
#include "CWorkoutTableModelDelegate.h"

#include "CSdxSportType.h"
#include "CWorkoutTableModel.h"
#include "SaveDestination.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>

namespace {
constexpr int DaysBack = 3660;
constexpr int DaysAhead = 730;
// The date editor remembers the value it was opened with, so that leaving it untouched writes
// nothing back (its range and precision would otherwise change old or exact times).
const char OpenedWith[] = "openedWith";

// The locale's short date with a four-digit year, and its short time with seconds: a
// workout's time is exact to the second.
QString dateTimeEditFormat()
{
    const QLocale locale;
    QString date = locale.dateFormat(QLocale::ShortFormat);
    if (!date.contains(QLatin1String("yyyy")))
        date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    QString time = locale.timeFormat(QLocale::ShortFormat);
    if (!time.contains(QLatin1Char('s')))
        time.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    return date + QLatin1Char(' ') + time;
}

// The date-time in a time spec the editor keeps: UTC or local time.
QDateTime forEditor(const QDateTime &time)
{
    if (time.timeSpec() == Qt::UTC || time.timeSpec() == Qt::LocalTime)
        return time;
    return time.toLocalTime();
}
} // namespace

// The pictures live in this static library, whose resource registration a program would
// otherwise leave out when it links nothing else of that object file.
static void initQueuePictures()
{
    Q_INIT_RESOURCE(mainwindow);
}

CWorkoutTableModelDelegate::CWorkoutTableModelDelegate(QObject *parent)
    : QItemDelegate(parent)
{
    initQueuePictures();
    m_readOnly.load(QStringLiteral(":res/readonly.png"));
    m_editable.load(QStringLiteral(":res/editable.png"));
    m_disk.load(QStringLiteral(":res/SaveDestDisk.png"));
    m_web.load(QStringLiteral(":res/SaveDestVl.png"));
    m_axo.load(QStringLiteral(":res/SaveDestAxo.png"));
    m_axo4.load(QStringLiteral(":res/SaveDestAxo4.png"));
}

QString CWorkoutTableModelDelegate::destinationText(int destination)
{
    switch (destination) {
    case SaveDestination::Disk:
        return tr("Disk");
    case SaveDestination::Web:
        return tr("Web - Velantro Online");
    case SaveDestination::Axo3:
        return tr("Velantro AXO+ 3.0");
    case SaveDestination::Folder:
        return tr("Folder (FIT / TCX / GPX / CSV)");
    default:
        return tr("Velantro AXO+ 4.0");
    }
}

QPixmap CWorkoutTableModelDelegate::destinationPicture(int destination) const
{
    switch (destination) {
    case SaveDestination::Disk:
    case SaveDestination::Folder:
        return m_disk;
    case SaveDestination::Web:
        return m_web;
    case SaveDestination::Axo3:
        return m_axo;
    default:
        return m_axo4;
    }
}

QPixmap CWorkoutTableModelDelegate::pictureFor(const QModelIndex &index) const
{
    switch (index.column()) {
    case CWorkoutTableModel::ColumnReadOnly:
        return index.data(CWorkoutTableModel::ReadOnlyRole).toBool() ? m_readOnly : m_editable;
    case CWorkoutTableModel::ColumnSaveTo:
        return destinationPicture(index.data(CWorkoutTableModel::SaveDestinationRole).toInt());
    default:
        return QPixmap();
    }
}

void CWorkoutTableModelDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    QItemDelegate::paint(painter, option, index);
    const QPixmap picture = pictureFor(index);
    if (picture.isNull())
        return;
    const QRect cell = option.rect;
    const QPoint topLeft(cell.left() + (cell.width() - picture.width() + 1) / 2,
                         cell.top() + (cell.height() - picture.height() + 1) / 2);
    painter->drawPixmap(topLeft, picture);
}

QSize CWorkoutTableModelDelegate::sizeHint(const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const QSize text = QItemDelegate::sizeHint(option, index);
    const QPixmap picture = pictureFor(index);
    if (picture.isNull())
        return text;
    // The pictures are drawn over the cell, so the cell asks for room for them.
    const int margin = 2 * 4;
    return text.expandedTo(picture.size() + QSize(margin, margin));
}

QWidget *CWorkoutTableModelDelegate::createEditor(QWidget *parent,
                                                  const QStyleOptionViewItem &option,
                                                  const QModelIndex &index) const
{
    switch (index.column()) {
    case CWorkoutTableModel::ColumnSaveTo:
    case CWorkoutTableModel::ColumnUsername:
    case CWorkoutTableModel::ColumnSport: {
        auto *combo = new QComboBox(parent);
        if (index.column() == CWorkoutTableModel::ColumnSaveTo) {
            for (int destination : SaveDestination::offered())
                combo->addItem(QIcon(destinationPicture(destination)), destinationText(destination),
                               destination);
        } else if (index.column() == CWorkoutTableModel::ColumnUsername) {
            combo->addItems(m_userNames);
        } else {
            combo->addItems(CSdxSportType::getDisplayNames());
        }
        connect(combo, &QComboBox::currentTextChanged, this,
                &CWorkoutTableModelDelegate::commitAndCloseEditor);
        return combo;
    }
    case CWorkoutTableModel::ColumnTime: {
        auto *edit = new QDateTimeEdit(parent);
        edit->setDisplayFormat(dateTimeEditFormat());
        const QDate today = QDate::currentDate();
        edit->setDateRange(today.addDays(-DaysBack), today.addDays(DaysAhead));
        return edit;
    }
    case CWorkoutTableModel::ColumnComment: {
        auto *edit = new QPlainTextEdit(parent);
        QTextOption alignment = edit->document()->defaultTextOption();
        alignment.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        edit->document()->setDefaultTextOption(alignment);
        return edit;
    }
    default:
        return QItemDelegate::createEditor(parent, option, index);
    }
}

void CWorkoutTableModelDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Showing the current value is no choice of the user's, so nothing is committed.
        const QSignalBlocker blocker(combo);
        if (index.column() == CWorkoutTableModel::ColumnSaveTo) {
            combo->setCurrentIndex(
                combo->findData(index.data(CWorkoutTableModel::SaveDestinationRole), Qt::UserRole,
                                Qt::MatchExactly));
        } else {
            const QString text = index.data(Qt::DisplayRole).toString();
            combo->setCurrentIndex(
                combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
            combo->setEditText(text);
        }
    } else if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        const QDateTime time = forEditor(index.data(CWorkoutTableModel::TimeRole).toDateTime());
        if (time.isValid()) {
            // An older or later workout widens the range rather than being moved into it.
            edit->setTimeSpec(time.timeSpec());
            edit->setMinimumDate(qMin(edit->minimumDate(), time.date()));
            edit->setMaximumDate(qMax(edit->maximumDate(), time.date()));
            edit->setDateTime(time);
        }
        edit->setProperty(OpenedWith, edit->dateTime());
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(editor)) {
        text->setPlainText(index.data(Qt::DisplayRole).toString());
    } else {
        QItemDelegate::setEditorData(editor, index);
    }
}

void CWorkoutTableModelDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                              const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Without a current item (a value the list does not offer) the cell keeps its value.
        if (combo->currentIndex() < 0)
            return;
        if (index.column() == CWorkoutTableModel::ColumnSaveTo)
            model->setData(index, combo->currentData().toInt(), Qt::EditRole);
        else
            model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        if (edit->dateTime() != edit->property(OpenedWith).toDateTime())
            model->setData(index, edit->dateTime(), Qt::EditRole);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(editor)) {
        model->setData(index, text->toPlainText(), Qt::EditRole);
    } else {
        QItemDelegate::setModelData(editor, model, index);
    }
}

void CWorkoutTableModelDelegate::commitAndCloseEditor(const QString &)
{
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        emit commitData(editor);
}

bool CWorkoutTableModelDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Enter ends a comment edit, as in every other cell; Shift+Enter still breaks the line.
    auto *comment = qobject_cast<QPlainTextEdit *>(object);
    if (comment && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            emit commitData(comment);
            emit closeEditor(comment, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QItemDelegate::eventFilter(object, event);
}
