// The model and result tree window: a QTreeWidget that mirrors the items of its CDispCtrl
// (text, icon, state image, expansion) and turns clicks on the state image, the icon or the
// label, the space key and double clicks into changes of the document's display state. The
// model frame holds one beside the model view; everything runs on the GUI thread.
#pragma once

#include <QPixmap>
#include <QTreeWidget>
#include <vector>

#include "runtime/document/disp_ctrl.h"

class CTovrixDoc;

class CDispView : public QTreeWidget {
public:
    explicit CDispView(QWidget* parent = nullptr);

    CDispCtrl& GetDispCtrl() { return m_oCtrl; }
    // The document whose items the tree shows; the tree follows its group and result changes.
    void SetDocument(CTovrixDoc* doc);
    // The group and tag lists built anew from the model.
    void RebuildGroupTree();
    // Model Visibility Settings (a double click on "Model").
    void OnViewModelColor();
    // Sets every mark from the document and shows the items again.
    void UpdateCheck(CTovrixDoc* doc);
    // Shows the items of the tree data again (after a notification or a change).
    void Refresh();

    // What a click at a point hit: 0 nothing, 1 the state image, 2 the icon, 3 the label.
    int HitTest(const QPoint& point, QTreeWidgetItem** item) const;
    // The data item behind a widget item.
    static HTREEITEM DataItem(const QTreeWidgetItem* item);
    QTreeWidgetItem* WidgetItem(HTREEITEM item) const;
    // The labels from the root down to the item, one a line.
    static QString ItemPath(const QTreeWidgetItem* item);

    // Item commands (view items) and toggles (switches, radio marks, visibility lists).
    void OnTreeItemClick(HTREEITEM item);
    void OnTreeItemState(HTREEITEM item);
    void OnDblClkTree(HTREEITEM item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddChildren(QTreeWidgetItem* parent, HTREEITEM item);
    QIcon ItemIcon(HTREEITEM item) const;
    void RedrawDocument();

    CDispCtrl m_oCtrl;
    CTovrixDoc* m_pDoc = nullptr;
    std::vector<QPixmap> m_imlNormal;
    std::vector<QPixmap> m_imlState;
    bool m_bRefreshing = false;
};
