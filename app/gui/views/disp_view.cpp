/*
 * Shows the item tree kept in m_oCtrl as widget rows and turns mouse and key input on them into
 * changes of the document's display state. The tree data is the master: Refresh throws the rows
 * away and builds them again from it, so a toggle changes data and document first and refreshes
 * last. Each row carries a plain pointer to its data item, which is how input finds its way back.
 * Notifications of the document lead to the same rebuild. The number held in a data item selects
 * the command or switch that a click on it runs.
 */
#include "app/gui/views/disp_view.h"

#include <QApplication>
#include <QColorDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <map>

#include "app/gui/document/tovrix_doc.h"
#include "app/gui/input_dialogs.h"
#include "app/gui/tree_images.h"
#include "runtime/document/result_server.h"

namespace {

// Pixels of a row's decoration: a state image 14 wide, a gap of 2 and an icon 16 wide, 32 in all.
// ItemIcon draws with these widths and HitTest splits clicks by them, so both follow any change
// here.
constexpr int kStateWidth = 14;
constexpr int kIconWidth = 16;
constexpr int kDecorationWidth = kStateWidth + 2 + kIconWidth;

}  // namespace

CDispView::CDispView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("DispView");
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(kDecorationWidth, kIconWidth));
    setRootIsDecorated(true);
    // The data items refer to both image lists by index, so the lists have to be filled before the
    // Refresh at the end of the constructor.
    m_imlNormal = gui::CreateNormalImages();
    // Slot 0 is there only to keep index and state number equal; ItemIcon draws states above 0.
    for (int s = 0; s <= 7; ++s) m_imlState.push_back(gui::StateImage(s));
    m_oCtrl.FillWnd();
    // What the user opens or closes is copied to the data item, so that a later rebuild from the
    // data shows it the same way. Refresh expands rows itself, and the flag keeps those signals
    // from writing back.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!m_bRefreshing)
            if (HTREEITEM h = DataItem(item)) h->m_bExpanded = true;
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!m_bRefreshing)
            if (HTREEITEM h = DataItem(item)) h->m_bExpanded = false;
    });
    Refresh();
}

void CDispView::SetDocument(CTovrixDoc* doc) {
    // Cutting the old connections first keeps a former document from refreshing this tree, and a
    // second call with the same document from connecting everything twice.
    if (m_pDoc) disconnect(&m_pDoc->Notifier(), nullptr, this, nullptr);
    m_pDoc = doc;
    m_oCtrl.SetDocument(doc);
    if (!doc) return;
    connect(&doc->Notifier(), &CDocNotifier::groupsChanged, this, [this] { RebuildGroupTree(); });
    connect(&doc->Notifier(), &CDocNotifier::resultsChanged, this, [this] { Refresh(); });
    // The view can outlive its document. With both pointers cleared, later input ends at the null
    // tests of the handlers.
    connect(&doc->Notifier(), &CDocNotifier::closing, this, [this] {
        m_pDoc = nullptr;
        m_oCtrl.SetDocument(nullptr);
    });
    UpdateCheck(doc);
}

void CDispView::RebuildGroupTree() {
    if (!m_pDoc) return;
    std::vector<CTreeVisEntry> groups, tags;
    m_pDoc->CollectGroupTree(groups, tags);
    m_oCtrl.CreateGrpTree(groups, tags);
    Refresh();
}

void CDispView::OnViewModelColor() {
    if (!m_pDoc) return;
    gui::CDlgModelColor dialog(window());
    dialog.m_iColorMode = m_pDoc->m_iColorMode;
    dialog.m_crColor = m_pDoc->m_crUniform;
    // A stored 8 enters the dialog as 3, other values as they are; what the dialog holds when
    // accepted goes to SetModelColour.
    dialog.m_iTransparency = m_pDoc->m_iTransparency == 8 ? 3 : m_pDoc->m_iTransparency;
    dialog.m_iShowFractures = m_pDoc->m_bShowFractures ? 1 : 0;
    // The dialog runs its own event loop, in which the document may close and clear m_pDoc, so the
    // pointer is tested again.
    if (dialog.exec() != QDialog::Accepted || !m_pDoc) return;
    m_pDoc->SetModelColour(dialog.m_iColorMode, dialog.m_crColor, dialog.m_iTransparency,
                           dialog.m_iShowFractures != 0);
}

void CDispView::UpdateCheck(CTovrixDoc* doc) {
    m_oCtrl.UpdateCheck(doc);
    Refresh();
}

// The pointer was stored by AddChildren and does not own anything. It holds only while the data
// item lives, so after the tree data is made anew the rows need a Refresh before their pointers
// are used.
HTREEITEM CDispView::DataItem(const QTreeWidgetItem* item) {
    return item ? static_cast<HTREEITEM>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Walks the rows and compares data pointers. The result is null for an item without a row, such as
// the data root, of which only the children are shown.
QTreeWidgetItem* CDispView::WidgetItem(HTREEITEM item) const {
    for (QTreeWidgetItemIterator it(const_cast<CDispView*>(this)); *it; ++it)
        if (DataItem(*it) == item) return *it;
    return nullptr;
}

// A row has a single decoration, so state image and icon are painted into one pixmap. An index
// outside its list leaves that part transparent, which keeps the labels aligned.
QIcon CDispView::ItemIcon(HTREEITEM item) const {
    QPixmap pixmap(kDecorationWidth, kIconWidth);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (item->m_iState > 0 && item->m_iState < static_cast<int>(m_imlState.size()))
        p.drawPixmap(0, 1, m_imlState[static_cast<std::size_t>(item->m_iState)]);
    if (item->m_iImage >= 0 && item->m_iImage < static_cast<int>(m_imlNormal.size()))
        p.drawPixmap(kStateWidth + 2, 0, m_imlNormal[static_cast<std::size_t>(item->m_iImage)]);
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(pixmap);
}

// Adds one row per child and calls itself for the level below. A null parent stands for the tree
// widget, which is how the children of the data root become the top rows.
void CDispView::AddChildren(QTreeWidgetItem* parent, HTREEITEM item) {
    for (const auto& child : item->m_vChildren) {
        auto* w = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        w->setText(0, QString::fromStdString(child->m_sText));
        w->setIcon(0, ItemIcon(child.get()));
        w->setData(0, Qt::UserRole, QVariant::fromValue<void*>(child.get()));
        AddChildren(w, child.get());
        w->setExpanded(child->m_bExpanded);
    }
}

// Each ancestor's label is put in front, every label followed by a line break: row B under A gives
// A, break, B, break. Siblings with equal labels have the same path.
QString CDispView::ItemPath(const QTreeWidgetItem* item) {
    QString path;
    for (; item; item = item->parent()) path = item->text(0) + QChar('\n') + path;
    return path;
}

void CDispView::Refresh() {
    m_bRefreshing = true;
    // The tree data may be made anew (the result variables after a step change): open branches
    // and the selection are found again by their path of labels.
    std::map<QString, bool> expanded;
    // Up to clear() only labels and view state are read from the old rows, because their data
    // pointers may refer to items that are gone already.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->childCount() > 0) expanded[ItemPath(*it)] = (*it)->isExpanded();
    const QString selectedPath = currentItem() ? ItemPath(currentItem()) : QString();
    // Without a current row, as on the first call from the constructor, the item selected in the
    // tree data is used and looked up by pointer once the new rows exist.
    HTREEITEM selected = currentItem() ? nullptr : m_oCtrl.GetSelectedItem();
    const int scroll = verticalScrollBar() ? verticalScrollBar()->value() : 0;
    clear();
    AddChildren(nullptr, m_oCtrl.GetRoot());
    QTreeWidgetItem* current = selected ? WidgetItem(selected) : nullptr;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        // A path ends with its line break, so it never matches an empty selectedPath.
        const QString path = ItemPath(*it);
        if (!current && path == selectedPath) current = *it;
        // A path not found belongs to a row that is new or had no children before; it keeps the
        // expansion AddChildren took from the data.
        auto found = expanded.find(path);
        if (found == expanded.end()) continue;
        (*it)->setExpanded(found->second);
        // The expansion handlers are silenced at this point, so the restored state is written to
        // the data item directly.
        if (HTREEITEM h = DataItem(*it)) h->m_bExpanded = found->second;
    }
    if (current) setCurrentItem(current);
    // The scroll position comes last, since making a row current can scroll the tree.
    verticalScrollBar()->setValue(scroll);
    m_bRefreshing = false;
}

// Fills the style option of the row and asks the style where the decoration lies, then divides it
// by the widths ItemIcon uses. If the decoration starts at x = 40, points left of it give 0, 40 to
// 53 the state image, 54 to 71 the icon and 72 onwards the label.
int CDispView::HitTest(const QPoint& point, QTreeWidgetItem** hit) const {
    QTreeWidgetItem* item = itemAt(point);
    if (hit) *hit = item;
    if (!item) return 0;
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    const_cast<CDispView*>(this)->initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.decorationSize = iconSize();
    option.icon = item->icon(0);
    option.text = item->text(0);
    const QRect decoration = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    if (point.x() < decoration.left()) return 0;
    // State 0 draws no image, so a click on that blank space counts as one on the icon.
    if (point.x() < decoration.left() + kStateWidth) return DataItem(item)->m_iState > 0 ? 1 : 2;
    if (point.x() < decoration.left() + kDecorationWidth) return 2;
    return 3;
}

void CDispView::mousePressEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = nullptr;
    const int hit = event->button() == Qt::LeftButton ? HitTest(event->position().toPoint(), &item) : 0;
    if (hit == 1) {
        OnTreeItemState(DataItem(item));
        return;  // a click on the state image does not select
    }
    if (hit == 2 || hit == 3) OnTreeItemClick(DataItem(item));
    QTreeWidget::mousePressEvent(event);
}

void CDispView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    if (QTreeWidgetItem* item = currentItem()) OnDblClkTree(DataItem(item));
}

// Space acts like a click on the state image of the current row, and is consumed even when there
// is no current row.
void CDispView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        if (QTreeWidgetItem* item = currentItem()) OnTreeItemState(DataItem(item));
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CDispView::RedrawDocument() {
    if (m_pDoc) m_pDoc->UpdateAllViews(0);
}

void CDispView::OnTreeItemClick(HTREEITEM item) {
    if (!item || !m_pDoc) return;
    // Number 101 fits the view; 102 to 106 become directions 0 to 4, so 104 asks for direction 2.
    // Other numbers have no click command.
    const std::int64_t data = item->m_nData;
    if (data == 101)
        m_pDoc->FitView();
    else if (data >= 102 && data <= 106)
        m_pDoc->ViewDirection(static_cast<int>(data - 102));
}

// Branches on the item's number and ends with Refresh, which deletes the rows. A caller must not
// use a widget item it held before this call.
void CDispView::OnTreeItemState(HTREEITEM item) {
    if (!item || !m_pDoc) return;
    const int state = item->m_iState;
    if (state == TS_CHECK_DISABLED || state == TS_RADIO_DISABLED) return;
    CDispDocState& s = m_pDoc->DispState();
    const std::int64_t d = item->m_nData;
    auto mark = [&](bool on) { m_oCtrl.SetItemCheck(item, on ? TS_CHECKED : TS_UNCHECKED); };
    if (d == 203) {
        s.m_bShowFrame = !s.m_bShowFrame;
        mark(s.m_bShowFrame);
        // CModelView::OnDocUpdate passes hint 17 to the renderer, while for the 0 sent by
        // RedrawDocument it only repaints.
        m_pDoc->UpdateAllViews(17);
    } else if (d == 204) {
        s.m_bShowBoundary = !s.m_bShowBoundary;
        mark(s.m_bShowBoundary);
        RedrawDocument();
    } else if (d == 205 || d == 214) {
        // A reference into the display state, so one dialog serves both scales and writes back to
        // the right one.
        double& value = d == 205 ? s.m_dDispScale : s.m_dParticleScale;
        gui::CDlgDispScale dialog(this);
        dialog.m_dScale = value;
        if (dialog.exec() == QDialog::Accepted && dialog.m_dScale != value) {
            value = dialog.m_dScale;
            // Item 205 is marked when its scale is not 0, item 214 when its scale is not 1: a
            // value of 1.0 marks 205 and clears 214.
            mark(d == 205 ? value != 0.0 : value != 1.0);
            if (d == 205)
                m_pDoc->ShowResultChange();
            else if (s.m_iResultSource == 1)
                m_pDoc->RefreshFromResultStore();
        }
    } else if (d == 206) {
        const bool hide = !s.m_bHideExcavated;
        mark(hide);
        s.m_bHideExcavated = hide;
        UniRst::CUniResultSvr* server = m_pDoc->m_pResultSvr;
        const bool stream = m_pDoc->m_dem.m_pMsrFile != nullptr;
        // The step is built again only if it has a source: the open stream for source 0, or a
        // server holding at least one step for source 1. Otherwise the flag changes and the
        // picture is just redrawn.
        const bool stored = s.m_iResultSource == 1 && server && server->GetStepCount() > 0;
        if ((s.m_iResultSource == 0 && stream) || stored)
            m_pDoc->SetDynResult(static_cast<std::uint64_t>(s.m_nShownStep), s.m_iShownVar, hide, true, 1);
        RedrawDocument();
    } else if (d >= 211 && d <= 213) {
        // Items 211 to 213 give render modes 0 to 2. The marks are then set from the document,
        // because choosing one mode must clear the mark of another.
        s.m_iRenderMode = static_cast<int>(d - 211);
        m_oCtrl.UpdateCheck(m_pDoc);
        // The render mode is the colour map; the particles of a shown result take its colours
        // when they are built.
        m_pDoc->ApplyDisplaySettings();
        if (s.m_iShowMode == 1)
            m_pDoc->ShowResultChange();
        else
            RedrawDocument();
    } else if (d == 300) {
        m_oCtrl.SetShowModel(m_pDoc);
    } else if (d >= 301 && d <= 999) {
        // The step shown stays the step of the step box: only the item changes.
        const int k = static_cast<int>(d - 301);
        if (s.m_iShowMode != 1 && s.m_iShownVar == k) {
            m_oCtrl.SetShowResult(m_pDoc, k);
            RedrawDocument();
        }
        m_oCtrl.SetShowResult(m_pDoc, k);
        // Numbers below 2000 are tags and the rest groups, each counted from its base: 1003 is tag
        // 3 and 2005 is group 5.
        m_pDoc->ShowResultChange();
    } else if (d >= 1000 && d <= 199999) {
        // A tag or a group shown or hidden: the shown step built again without it.
        if (d < 2000)
            m_pDoc->ToggleTag(static_cast<int>(d - 1000));
        else
            m_pDoc->ToggleGroup(static_cast<int>(d - 2000));
        m_oCtrl.SetItemCheck(item, state == TS_CHECKED ? TS_UNCHECKED : TS_CHECKED);
        // Override cursors form a stack, so this call needs its restore below and no return may
        // come between them.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_pDoc->SetDynResult(static_cast<std::uint64_t>(s.m_nShownStep), s.m_iShownVar, s.m_bHideExcavated,
                             true, 1);
        QApplication::restoreOverrideCursor();
        RedrawDocument();
    } else {
        // A number without a switch changed nothing, so the rows are left as they are.
        return;
    }
    Refresh();
}

// The action follows from the item's place in the tree or its number: the model item, a component
// two levels below the result root, a group, or a variable directly below the result root while a
// stream is open.
void CDispView::OnDblClkTree(HTREEITEM item) {
    if (!item || !m_pDoc) return;
    HTREEITEM parent = item->m_pParent;
    HTREEITEM result = m_oCtrl.GetResultRoot();
    UniRst::CUniResultSvr* server = m_pDoc->m_pResultSvr;
    if (item == m_oCtrl.GetModelItem()) {
        OnViewModelColor();
    } else if (parent && parent != result && parent->m_pParent == result && server) {
        // A component under a variable: the legend range of (variable, component).
        OnTreeItemState(item);
        // Positions of the variable under the result root and of the component under the variable.
        // The server's tables are indexed in the same order as these children.
        std::size_t v = 0, c = 0;
        for (std::size_t i = 0; i < result->m_vChildren.size(); ++i)
            if (result->m_vChildren[i].get() == parent) v = i;
        for (std::size_t i = 0; i < parent->m_vChildren.size(); ++i)
            if (parent->m_vChildren[i].get() == item) c = i;
        gui::CDlgMaxMinVal dialog(this);
        {
            std::lock_guard lock(server->m_csResult);
            // A component without a table entry gets no dialog. Only m_vRangeMin is tested, so the
            // other range tables must keep the same shape.
            if (v >= server->m_vRangeMin.size() || c >= server->m_vRangeMin[v].size()) return;
            dialog.m_dDataMin = server->m_vDataMin[v][c];
            dialog.m_dDataMax = server->m_vDataMax[v][c];
            dialog.m_dMin = server->m_vRangeMin[v][c];
            dialog.m_dMax = server->m_vRangeMax[v][c];
            dialog.m_iLock = server->m_vRangeLock[v][c];
        }
        // Not under the result lock while the dialog is open: a running solve goes on committing
        // its steps meanwhile.
        if (dialog.exec() != QDialog::Accepted) return;
        std::lock_guard lock(server->m_csResult);
        // The tables may have changed with the steps committed meanwhile.
        if (v >= server->m_vRangeMin.size() || c >= server->m_vRangeMin[v].size()) return;
        server->m_vRangeMin[v][c] = dialog.m_dMin;
        server->m_vRangeMax[v][c] = dialog.m_dMax;
        server->m_vRangeLock[v][c] = static_cast<std::uint8_t>(dialog.m_iLock);
        // The scale is the reciprocal of the range: limits 10 and 30 give 1 / 20 = 0.05. Equal
        // limits would divide by zero and take 1 instead.
        server->m_vRangeScale[v][c] =
            dialog.m_dMax == dialog.m_dMin ? 1.0 : 1.0 / (dialog.m_dMax - dialog.m_dMin);
        server->m_vRangeUser[v][c] = 1;
        CDispDocState& s = m_pDoc->DispState();
        m_pDoc->SetDynResult(static_cast<std::uint64_t>(s.m_nShownStep), s.m_iShownVar, s.m_bHideExcavated,
                             false, 1);
        RedrawDocument();
    } else if (item->m_nData >= 2000 && item->m_nData <= 199999) {
        const int group = static_cast<int>(item->m_nData - 2000);
        const QColor chosen = QColorDialog::getColor(m_pDoc->GroupColor(group), this, QString(),
                                                     QColorDialog::DontUseNativeDialog);
        // An invalid colour means the colour dialog was cancelled.
        if (!chosen.isValid()) return;
        m_pDoc->SetGroupColor(group, chosen);
        // This may make the group items anew, so the group number was taken beforehand and item is
        // not used from here on.
        m_pDoc->RebuildGroupTree();
        CDispDocState& s = m_pDoc->DispState();
        m_pDoc->SetDynResult(static_cast<std::uint64_t>(s.m_nShownStep), s.m_iShownVar, s.m_bHideExcavated,
                             true, 1);
        RedrawDocument();
    } else if (parent && parent == result && m_pDoc->DispState().m_iResultSource == 0 &&
               m_pDoc->m_dem.m_pMsrFile) {
        // A variable of the result stream: shown, and its legend range asked for.
        OnTreeItemState(item);
        std::size_t v = 0;
        for (std::size_t i = 0; i < result->m_vChildren.size(); ++i)
            if (result->m_vChildren[i].get() == item) v = i;
        // In this branch the ranges belong to the document's own model, one per variable without a
        // component index, and no result lock is taken.
        DemV::ZOzi& model = m_pDoc->m_dem;
        if (v >= model.m_aMsrVarRanges.size()) return;
        CDisplayRecords& d = m_pDoc->m_oDisplay;
        gui::CDlgMaxMinVal dialog(this);
        {
            const DemV::CColorRange& range = model.m_aMsrVarRanges[v];
            dialog.m_dDataMin = range.m_dDataMin;
            dialog.m_dDataMax = range.m_dDataMax;
            dialog.m_dMin = range.m_dShowMin;
            dialog.m_dMax = range.m_dShowMax;
            dialog.m_iLock = d.m_bFixRange ? 1 : 0;
        }
        // The table may have changed while the dialog was open, so its size is tested again and
        // the reference below is taken afresh instead of being held across the dialog.
        if (dialog.exec() != QDialog::Accepted || v >= model.m_aMsrVarRanges.size()) return;
        DemV::CColorRange& range = model.m_aMsrVarRanges[v];
        range.m_dShowMin = dialog.m_dMin;
        range.m_dShowMax = dialog.m_dMax;
        range.m_dScale = dialog.m_dMax == dialog.m_dMin ? 1.0 : 1.0 / (dialog.m_dMax - dialog.m_dMin);
        // One flag for the whole display, unlike the server's lock for each component.
        d.m_bFixRange = dialog.m_iLock != 0;
        d.m_bUserRange = true;
        CDispDocState& s = m_pDoc->DispState();
        m_pDoc->SetDynResult(static_cast<std::uint64_t>(s.m_nShownStep), s.m_iShownVar, s.m_bHideExcavated,
                             false, 1);
        RedrawDocument();
    }
}
