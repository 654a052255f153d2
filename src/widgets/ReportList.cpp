/*
 * Sets up a fixed-column list and offers row operations by index. The constructor notes which
 * column has width 0, and each resize gives that column the space the others leave. Rows are
 * inserted, read, selected and deleted through top-level items.
 */
#include "widgets/ReportList.h"

#include <QHeaderView>
#include <QScrollBar>

CReportList::CReportList(QWidget* parent, std::initializer_list<std::pair<const char*, int>> columns)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    // With sorting off, rows stay where they were inserted, so an index keeps naming the same row
    // until a row is inserted or deleted before it.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(kRowHeight));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    int column = 0;
    for (const auto& [text, width] : columns) {
        headers << QString::fromUtf8(text);
        // Should several columns have width 0, the last one stretches.
        if (width == 0)
            m_stretchColumn = column;
        else
            setColumnWidth(column, width);
        ++column;
    }
    setHeaderLabels(headers);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    // Qt would otherwise widen the last column itself and upset the widths worked out in
    // FitStretchColumn.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setMinimumSectionSize(20);
}

int CReportList::FirstSelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& row : rows)
        if (first < 0 || row.row() < first)
            first = row.row();
    return first;
}

void CReportList::InsertRow(int index, const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(texts);
    // Cells may be elided, so the tooltip gives the full text.
    for (int c = 0; c < texts.size(); ++c)
        item->setToolTip(c, texts[c]);
    insertTopLevelItem(index, item);
}

void CReportList::DeleteRow(int index)
{
    // Taking the item out hands its ownership to this code, so it must be deleted; a bad index
    // gives null, and deleting that does nothing.
    delete takeTopLevelItem(index);
}

void CReportList::SelectRow(int index)
{
    if (QTreeWidgetItem* item = topLevelItem(index)) {
        setCurrentItem(item);
        item->setSelected(true);
        scrollToItem(item);
    }
}

QStringList CReportList::RowTexts(int index) const
{
    QStringList texts;
    if (const QTreeWidgetItem* item = topLevelItem(index))
        for (int c = 0; c < columnCount(); ++c)
            texts << item->text(c);
    return texts;
}

void CReportList::resizeEvent(QResizeEvent* e)
{
    QTreeWidget::resizeEvent(e);
    FitStretchColumn();
}

// The stretching column takes the width the fixed ones leave, so the list
// never needs scrolling sideways on the narrow screen.
void CReportList::FitStretchColumn()
{
    if (m_stretchColumn < 0)
        return;
    int fixed = 0;
    for (int c = 0; c < columnCount(); ++c)
        if (c != m_stretchColumn)
            fixed += columnWidth(c);
    // In a viewport 240 wide with 110 taken by the others, this column gets 130; it does not go
    // below 40.
    setColumnWidth(m_stretchColumn, std::max(40, viewport()->width() - fixed));
}
