/*
 * Lets the user pick nodes, faces or elements through a sheet that stays open beside the model
 * view. The sheet holds no picks of its own: its buttons write the group filters and the operation
 * into the view and then start a rubber band or one of the view's input dialogs. The view answers
 * with a count line for the report box and keeps the selection itself. ShowSelectionPage links the
 * sheet to the view and the destructor undoes that. Run returns once the sheet is finished, when
 * its caller reads the picks from the view.
 */
#include "app/gui/views/model_view_selection.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/gui/gui_strings.h"
#include "app/gui/tree_images.h"
#include "app/gui/views/model_view.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/model/model.h"

namespace gui {

namespace {

QRadioButton* Radio(QButtonGroup* group, QLayout* layout, const char* english, const char* chinese, int id) {
    auto* b = new QRadioButton(Language() == 1 ? QString::fromUtf8(chinese) : QString(english));
    // Named after the English text in both languages, so that a lookup by name does not depend on
    // the language.
    b->setObjectName(QString("Radio%1").arg(english));
    group->addButton(b, id);
    layout->addWidget(b);
    return b;
}

QPushButton* Button(QLayout* layout, const char* english, const char* chinese) {
    auto* b = new QPushButton(Language() == 1 ? QString::fromUtf8(chinese) : QString(english));
    // Spaces and dots are dropped, so "By Elem No." is named "ByElemNo".
    b->setObjectName(QString(english).remove(' ').remove('.'));
    layout->addWidget(b);
    return b;
}

// The picture of the pages' left panel: a box of the model under the picking pointer.
QLabel* Picture() {
    QPixmap pixmap(96, 240);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, pixmap.height());
    sky.setColorAt(0, QColor(32, 64, 128));
    sky.setColorAt(1, QColor(8, 16, 40));
    p.fillRect(pixmap.rect(), sky);
    // A box in oblique view, its front face picked (magenta, as the picked markers).
    const QPointF front[4] = {{18, 120}, {62, 120}, {62, 164}, {18, 164}};
    const QPointF back[4] = {{34, 104}, {78, 104}, {78, 148}, {34, 148}};
    p.setPen(QPen(QColor(0, 200, 0), 1.5));
    for (int k = 0; k < 4; ++k) {
        p.drawLine(back[k], back[(k + 1) % 4]);
        p.drawLine(front[k], back[k]);
    }
    // The front face comes last, so its translucent fill lies over the box's green lines.
    p.setBrush(QColor(255, 0, 255, 110));
    p.setPen(QPen(QColor(255, 0, 255), 1.5));
    p.drawPolygon(front, 4);
    // The pointer over it.
    const QPointF arrow[7] = {{48, 138}, {48, 168}, {55, 161}, {61, 174}, {66, 172}, {60, 159}, {70, 159}};
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawPolygon(arrow, 7);
    // Painting has to end before the pixmap is handed to the label.
    p.end();
    auto* label = new QLabel;
    label->setObjectName("SelectionPicture");
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignTop);
    return label;
}

}  // namespace

// Builds both pages in either case; typePage only decides which one is shown first and whether
// Back and Next appear. Without a parent of its own the sheet belongs to the view and stays above
// it as a tool window.
CSelectionSheet::CSelectionSheet(CModelView* view, const QString& caption, bool typePage, QWidget* parent)
    : QDialog(parent ? parent : view, Qt::Tool), m_pView(view), m_bTypePage(typePage) {
    setObjectName("SelectionSheet");
    setWindowTitle(caption);
    setModal(false);
    m_fnMessage = [this](const QString& text) { QMessageBox::warning(this, Str(57344), text); };
    auto* top = new QVBoxLayout(this);
    m_pPages = new QStackedWidget;
    top->addWidget(m_pPages);

    // Each page under its caption, as a sheet shows it on the page's tab.
    auto heading = [](const char* english, const char* chinese) {
        auto* label = new QLabel(Language() == 1 ? QString::fromUtf8(chinese) : QString(english));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    };
    auto* typeWidget = new QWidget;
    auto* typeRow = new QHBoxLayout(typeWidget);
    typeRow->addWidget(Picture());
    auto* typeLayout = new QVBoxLayout;
    typeRow->addLayout(typeLayout, 1);
    typeLayout->addWidget(heading("Select Object Type", "选择对象类型"));
    m_pType = new QButtonGroup(this);
    // The ids are the view's pick types, which OnNext copies. Interfaces, type 3, have no button
    // here and can come in through DoSelPick's argument.
    Radio(m_pType, typeLayout, "Nodes", "节点", 0)->setChecked(true);
    Radio(m_pType, typeLayout, "Faces", "单元面", 1);
    Radio(m_pType, typeLayout, "Elements", "单元", 2);
    typeLayout->addStretch();
    m_pPages->addWidget(typeWidget);

    auto* selWidget = new QWidget;
    auto* selRow = new QHBoxLayout(selWidget);
    selRow->addWidget(Picture());
    auto* selLayout = new QVBoxLayout;
    selRow->addLayout(selLayout, 1);
    selLayout->addWidget(heading("Select Objects", "对象选择"));
    auto* filters = new QFormLayout;
    m_pMain = new QComboBox;
    m_pMain->setObjectName("MainMaterial");
    m_pSecond = new QComboBox;
    m_pSecond->setObjectName("SecondMaterial");
    // The tree's images: black before "All", white before "None", each group's swatch before it,
    // named as in the material-information list.
    const std::vector<QPixmap> images = CreateNormalImages();
    // With n tree icons, image n is the black one, n + 1 the white one and n + 2 the first swatch.
    const int firstSwatch = kTreeIconCount + 2;
    m_pMain->addItem(QIcon(images[firstSwatch - 2]), "All");
    m_pSecond->addItem(QIcon(images[firstSwatch - 1]), "None");
    if (view && view->Doc()) {
        const DemV::ZOzi& model = view->Doc()->m_dem;
        // Group i must end up in row i + 1 of both boxes, because the view subtracts 1 from the
        // row to get the group. Sorting the rows or leaving out a group would filter by the wrong
        // one.
        for (std::size_t i = 0; i < model.m_aGroups.size(); ++i) {
            // The material list may be shorter than the group list; the groups beyond it show
            // their own names.
            const std::string& name =
                i < model.m_aMatInfo.size() ? model.m_aMatInfo[i].m_strName : model.m_aGroups[i].m_strName;
            // There are only kGroupColorCount swatches, so group kGroupColorCount starts again
            // with the first.
            const QIcon swatch(images[firstSwatch + static_cast<int>(i % kGroupColorCount)]);
            m_pMain->addItem(swatch, QString::fromStdString(name));
            m_pSecond->addItem(swatch, QString::fromStdString(name));
        }
    }
    filters->addRow(Language() == 1 ? QString::fromUtf8("主体材料:") : QString("Main Material:"), m_pMain);
    filters->addRow(Language() == 1 ? QString::fromUtf8("客体材料:") : QString("2nd. Material:"), m_pSecond);
    selLayout->addLayout(filters);
    auto* ops = new QHBoxLayout;
    m_pOp = new QButtonGroup(this);
    // The ids plus 1 are the view's pick modes: 1 replace, 2 add, 3 subtract, 4 intersect.
    Radio(m_pOp, ops, "New", "新建", 0)->setChecked(true);
    Radio(m_pOp, ops, "Add", "增加", 1);
    Radio(m_pOp, ops, "Subtract", "减去", 2);
    Radio(m_pOp, ops, "Intersect", "相交", 3);
    selLayout->addLayout(ops);
    auto* picks = new QGridLayout;
    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    connect(Button(row1, "Hide This", "隐藏对话框"), &QPushButton::clicked, this, [this] { OnHideThis(); });
    connect(Button(row1, "Box Pick", "框选"), &QPushButton::clicked, this, [this] { OnBoxPick(); });
    connect(Button(row1, "Box Input", "输入坐标"), &QPushButton::clicked, this, [this] { OnBoxInput(); });
    connect(Button(row2, "Cylinder Input", "输入圆柱"), &QPushButton::clicked, this,
            [this] { OnCylinderInput(); });
    connect(Button(row2, "Near Coord", "最近点"), &QPushButton::clicked, this, [this] { OnNearCoord(); });
    connect(Button(row2, "By Elem No.", "输入编号"), &QPushButton::clicked, this, [this] { OnByElemNo(); });
    picks->addLayout(row1, 0, 0);
    picks->addLayout(row2, 1, 0);
    selLayout->addLayout(picks);
    m_pReport = new QPlainTextEdit;
    m_pReport->setObjectName("SelectionReport");
    m_pReport->setReadOnly(true);
    selLayout->addWidget(m_pReport);
    m_pPages->addWidget(selWidget);

    auto* buttons = new QHBoxLayout;
    // A sheet without the type page is a plain sheet: OK and Cancel only.
    const bool zh = Language() == 1;
    m_pBack = new QPushButton(zh ? QString::fromUtf8("< 上一步(&B)") : QString("< &Back"));
    m_pNext = new QPushButton(zh ? QString::fromUtf8("下一步(&N) >") : QString("&Next >"));
    m_pFinish = new QPushButton(typePage ? (zh ? QString::fromUtf8("完成") : QString("Finish"))
                                         : (zh ? QString::fromUtf8("确定") : QString("OK")));
    auto* cancel = new QPushButton(zh ? QString::fromUtf8("取消") : QString("Cancel"));
    m_pBack->setObjectName("Back");
    m_pNext->setObjectName("Next");
    m_pFinish->setObjectName("Finish");
    cancel->setObjectName("Cancel");
    buttons->addStretch();
    for (QPushButton* b : {m_pBack, m_pNext, m_pFinish, cancel}) buttons->addWidget(b);
    top->addLayout(buttons);
    connect(m_pBack, &QPushButton::clicked, this, [this] { OnBack(); });
    connect(m_pNext, &QPushButton::clicked, this, [this] { OnNext(); });
    connect(m_pFinish, &QPushButton::clicked, this, [this] { OnFinish(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    if (typePage) {
        m_pPages->setCurrentIndex(0);
        m_pBack->setVisible(true);
        m_pBack->setEnabled(false);
        // Finish waits for the selection page, so a sheet cannot be accepted before a type is
        // chosen.
        m_pFinish->setEnabled(false);
    } else {
        m_pBack->setVisible(false);
        m_pNext->setVisible(false);
        // This reads the view's pick type while the sheet is being built, so without a type page
        // the caller has to set it first, as DoSelPick and OnInfo do.
        ShowSelectionPage();
    }
}

// Also covers Cancel, which skips OnFinish. The status function captures this sheet, so leaving it
// in the view would have the next pick call into a destroyed object.
CSelectionSheet::~CSelectionSheet() {
    if (m_pView) {
        m_pView->m_iPickMode = 0;
        m_pView->m_iMouseMode = 3;
        m_pView->m_pPickWnd = nullptr;
        m_pView->m_fnPickStatus = nullptr;
    }
    if (m_pView) m_pView->EnableControls(1);
}

void CSelectionSheet::ShowSelectionPage() {
    m_pPages->setCurrentIndex(1);
    m_pNext->setEnabled(false);
    m_pBack->setEnabled(m_bTypePage);
    m_pFinish->setEnabled(true);
    if (!m_pView) return;
    // The filters go back to "All" and "None" each time the page is entered, in the view and in
    // the boxes alike.
    m_pView->m_iGroupFilter1 = 0;
    m_pView->m_iGroupFilter2 = 0;
    m_pMain->setCurrentIndex(0);
    m_pSecond->setCurrentIndex(0);
    // Faces and interfaces are the types whose queries take a second group, so the box is disabled
    // for the others.
    const bool second = m_pView->m_iPickType == 1 || m_pView->m_iPickType == 3;
    m_pSecond->setEnabled(second);
    if (m_pView) m_pView->EnableControls(0);
    // From here on EndPick can bring this sheet back after a rubber band pick.
    m_pView->m_pPickWnd = this;
    m_pView->m_fnPickStatus = [this](const QString& text) { m_pReport->setPlainText(text); };
}

// The boxes are read when a pick starts and not as they change, so each pick handler calls this
// first. A box without a current row returns -1, which is stored as 0.
void CSelectionSheet::SaveControls() {
    if (!m_pView) return;
    m_pView->m_iGroupFilter1 = m_pMain->currentIndex() < 0 ? 0 : m_pMain->currentIndex();
    m_pView->m_iGroupFilter2 = m_pSecond->currentIndex() < 0 ? 0 : m_pSecond->currentIndex();
}

// A counter and not a flag, so that one sheet ending inside another's loop does not make it look
// as if none were running.
int CSelectionSheet::s_iRunning = 0;

int CSelectionSheet::Running() {
    return s_iRunning;
}

// Waits in an event loop of its own because QDialog::exec would make the sheet modal and shut the
// view off from the mouse. Minimising the sheet does not finish it, so the loop goes on during a
// rubber band pick.
int CSelectionSheet::Run() {
    show();
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    ++s_iRunning;
    loop.exec();
    --s_iRunning;
    return result();
}

void CSelectionSheet::OnNext() {
    if (!m_pView || m_pPages->currentIndex() != 0) return;
    m_pView->m_iPickMode = 5;
    // Stored before ShowSelectionPage, which uses it to decide on the second material box.
    m_pView->m_iPickType = m_pType->checkedId() < 0 ? 0 : m_pType->checkedId();
    m_pView->update();
    ShowSelectionPage();
}

void CSelectionSheet::OnBack() {
    // A plain sheet has no type page to go back to.
    if (!m_bTypePage || m_pPages->currentIndex() != 1) return;
    m_pPages->setCurrentIndex(0);
    m_pBack->setEnabled(false);
    m_pNext->setEnabled(true);
    m_pFinish->setEnabled(false);
}

// Mouse mode 0 together with an operation hands the mouse to the rubber band. The sheet makes room
// until the view's EndPick restores it. "Subtract", for instance, has id 2 and becomes mode 3.
void CSelectionSheet::OnBoxPick() {
    if (!m_pView) return;
    SaveControls();
    m_pView->m_iMouseMode = 0;
    m_pView->m_iPickMode = m_pOp->checkedId() + 1;
    showMinimized();
}

// Leaves the view without an operation, free to be moved. Mode 5 is not 0, so Escape in the view
// still reaches EndPick and brings the sheet back.
void CSelectionSheet::OnHideThis() {
    if (!m_pView) return;
    m_pView->m_iMouseMode = 3;
    m_pView->m_iPickMode = 5;
    showMinimized();
}

void CSelectionSheet::OnBoxInput() {
    if (!m_pView) return;
    SaveControls();
    // Must be set before the call, since the view reads the operation from it when the dialog is
    // accepted. The sheet stays visible, as the input does not need the view; the three handlers
    // below work the same way.
    m_pView->m_iPickMode = m_pOp->checkedId() + 1;
    m_pView->SelBoxInput();
}

void CSelectionSheet::OnCylinderInput() {
    if (!m_pView) return;
    SaveControls();
    m_pView->m_iPickMode = m_pOp->checkedId() + 1;
    m_pView->SelCylinderInput();
}

void CSelectionSheet::OnNearCoord() {
    if (!m_pView) return;
    SaveControls();
    m_pView->m_iPickMode = m_pOp->checkedId() + 1;
    m_pView->SelNearCoord();
}

void CSelectionSheet::OnByElemNo() {
    if (!m_pView) return;
    SaveControls();
    m_pView->m_iPickMode = m_pOp->checkedId() + 1;
    m_pView->SelNoInput();
}

void CSelectionSheet::OnFinish() {
    if (!m_pView) return;
    // Interfaces are counted in their own list, so the type decides which one is tested.
    const bool empty =
        m_pView->m_iPickType == 3 ? m_pView->m_vPickedInterfaces.empty() : m_pView->m_oSelection.empty();
    if (m_pView) m_pView->EnableControls(1);
    // A finish without picks is refused and the sheet stays open, so an accepted sheet always
    // leaves the caller something to use.
    if (empty) {
        m_fnMessage(Str(61447));
        return;
    }
    // Unlinked before accept ends Run's loop, so the view no longer reports to a sheet that is
    // closing.
    m_pView->m_pPickWnd = nullptr;
    m_pView->m_fnPickStatus = nullptr;
    accept();
}

}  // namespace gui
