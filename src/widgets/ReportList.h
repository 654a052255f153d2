// The report-style lists of the list windows: columns with headers that do
// not sort, one selected row, rows a finger can hit, texts elided rather
// than overflowing their column.
#pragma once

#include <QStringList>
#include <QTreeWidget>

#include <initializer_list>
#include <utility>

class CReportList : public QTreeWidget {
public:
    static constexpr int kRowHeight = 26;

    // Columns by header text and width; a width of 0 takes what is left.
    CReportList(QWidget* parent, std::initializer_list<std::pair<const char*, int>> columns);

    // The first selected row, or -1.
    int FirstSelectedRow() const;
    void InsertRow(int index, const QStringList& texts);
    void DeleteRow(int index);
    void SelectRow(int index);
    QStringList RowTexts(int index) const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void FitStretchColumn();

    int m_stretchColumn = -1;
};
