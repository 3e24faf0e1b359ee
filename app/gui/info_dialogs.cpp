/*
 * Shows the picked nodes or elements of a model in a table, with node coordinates and values read
 * from the open result stream. The settings become a printf conversion through NumberFormat, and
 * FormatNumber applies it to each real number. Fill turns the selection into rows and the ticked
 * columns into column kinds, then fetches each stream value with ReadStreamValue. OnColumns
 * changes the ticks and fills again, while OnTimeHistory takes the selected cells and reads the
 * same quantities for each stored frame. Model and stream are read under CModelDrawLock, which is
 * released before a dialog runs.
 */
#include "app/gui/info_dialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/gui/gui_strings.h"
#include "runtime/document/dynamic_result.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/model/elements.h"
#include "runtime/model/model.h"

namespace gui {

// Builds a conversion for exactly one double, which is what FormatNumber passes. (2, 0, 0) gives
// "%.6g" and (0, 1, 25) gives "%.17E". A type outside 0 to 2 gives an empty format, and numbers
// formatted with it come out blank.
std::string NumberFormat(int type, int cap, int precision) {
    if (type < 0 || type > 2) return {};
    precision = std::clamp(precision, 0, 17);
    // Zero stands for the default precision of six, so a conversion with no decimals cannot be
    // asked for.
    if (precision == 0) precision = 6;
    const char letters[2][3] = {{'e', 'f', 'g'}, {'E', 'F', 'G'}};
    return "%." + std::to_string(precision) + letters[cap != 0 ? 1 : 0][type];
}

// Without stored settings the result is "%.6g". A stored text that is no number reads as 0, which
// for the type means the e conversion.
std::string NumberFormat(QSettings& profile) {
    return NumberFormat(profile.value("DataOutFmt/FloatType", 2).toInt(),
                        profile.value("DataOutFmt/FloatCap", 0).toInt(),
                        profile.value("DataOutFmt/FloatPrecis", 0).toInt());
}

// The format goes straight to snprintf, so it has to come from NumberFormat.
QString FormatNumber(const std::string& format, double value) {
    if (format.empty()) return {};
    // Large enough for the longest case: the greatest double under "%.17f" takes 309 digits, a
    // point, 17 decimals and perhaps a sign, 328 characters in all.
    char text[400];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return QString::fromLatin1(text);
}

// Reads one value of one element in one frame straight from the file. On false, value is left
// untouched. It moves the file position that the whole model shares and takes no lock itself, so
// the caller has to hold the draw lock, as Fill and OnTimeHistory do.
bool ReadStreamValue(CKorvanDoc& doc, std::uint64_t frame, int var, std::uint32_t elem, int local,
                     double& value, bool& isByte) {
    DemV::ZOzi& m = doc.m_dem;
    // The test for a negative var comes before the casts, which would turn it into a huge index.
    if (!m.m_pMsrFile || frame >= m.m_nMsrFrames || var < 0 ||
        static_cast<std::size_t>(var) >= m.m_aMsrVarTypes.size() ||
        static_cast<std::size_t>(var) >= m.m_aMsrVarOffsets.size() || elem >= m.m_nMsrElems)
        return false;
    const char type = m.m_aMsrVarTypes[static_cast<std::size_t>(var)];
    // A variable without an entry in the counts has one value per element. With a count of 1 local
    // is ignored, so each node row of the element shows the same number.
    const int count = var < static_cast<int>(m.m_aMsrVarCounts.size())
                          ? m.m_aMsrVarCounts[static_cast<std::size_t>(var)]
                          : 1;
    // Element records follow each other at a stride of m_nMsrElemBytes + 4. With 40 element bytes,
    // element 2 and a variable offset of 8, the value lies 24 + 2 * 44 + 4 + 8 = 124 bytes behind
    // the frame position.
    std::uint64_t pos = MsrFramePosition(m, frame) + 24 +
                        static_cast<std::uint64_t>(elem) * (m.m_nMsrElemBytes + 4) + 4 +
                        m.m_aMsrVarOffsets[static_cast<std::size_t>(var)];
    isByte = type == 'c';
    if (isByte) {
        if (count != 1) pos += static_cast<std::uint64_t>(local);
        std::int8_t b = 0;
        if (std::fseek(m.m_pMsrFile, static_cast<long>(pos), SEEK_SET) != 0 ||
            std::fread(&b, 1, 1, m.m_pMsrFile) != 1)
            return false;
        value = b;
        return true;
    }
    // Types other than 'c' and 'f' are not read, and their cells stay blank.
    if (type != 'f') return false;
    // Any value size but 8 is treated as 4, so bytes can hold either.
    const std::uint32_t size = m.m_nMsrValueSize == 8 ? 8 : 4;
    if (count != 1) pos += static_cast<std::uint64_t>(local) * size;
    unsigned char bytes[8] = {};
    if (std::fseek(m.m_pMsrFile, static_cast<long>(pos), SEEK_SET) != 0 ||
        std::fread(bytes, size, 1, m.m_pMsrFile) != 1)
        return false;
    if (size == 8) {
        std::memcpy(&value, bytes, 8);
    } else {
        float f;
        std::memcpy(&f, bytes, 4);
        value = f;
    }
    return true;
}

namespace {

// Holds plain numbers and no element pointer, because Fill gives up the lock between collecting
// the rows and writing them.
struct RowRef {
    std::uint32_t elem;
    int local;
    std::int64_t node;  // -1 when the element or local node is not in the model
};

// Indexed by column kind + 6: kind -6 is "Elem" and -3 is "x". "Node" heads the local index within
// the element, "No." the node's number in the model.
const char* const kBaseHeads[6] = {"Elem", "Node", "No.", "x", "y", "z"};

}  // namespace

CDlgInfo::CDlgInfo(CKorvanDoc& doc, const CSelections& selection, Kind kind, QWidget* parent,
                   std::function<void(const QString&)> message)
    : QDialog(parent), m_rDoc(doc), m_rSel(selection), m_eKind(kind) {
    setObjectName(kind == kNodal ? "NodalInfo" : "ElemInfo");
    setWindowTitle(kind == kNodal
                       ? (Language() == 1 ? QString::fromUtf8("节点信息") : QString("Nodal Infomation"))
                       : Str(101));
    // Slot 0 stands for the three coordinates together and slot 1 + v for stream variable v. At
    // first only the coordinates are shown.
    m_aColumnShown.fill(0);
    m_aColumnShown[0] = 1;
    QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
    // Read once for the main grid; the later Fill from OnColumns uses the same conversion.
    m_strNumFmt = NumberFormat(profile);
    m_fnMessage = message ? std::move(message)
                          : [this](const QString& text) { QMessageBox::information(this, Str(57344), text); };
    // Both dialogs run through this function, so a replacement can answer them without a modal
    // loop.
    m_fnExec = [](QDialog& d) { return d.exec(); };
    auto* top = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    m_pColumns = new QPushButton(Language() == 1 ? QString::fromUtf8("选择列...") : QString("Columns..."));
    m_pHistory =
        new QPushButton(Language() == 1 ? QString::fromUtf8("时程数据...") : QString("Time History..."));
    m_pColumns->setObjectName("Columns");
    m_pHistory->setObjectName("TimeHistory");
    buttons->addWidget(m_pColumns);
    buttons->addWidget(m_pHistory);
    buttons->addStretch();
    top->addLayout(buttons);
    m_pGrid = new QTableWidget(this);
    m_pGrid->setObjectName("Grid");
    m_pGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(m_pGrid);
    connect(m_pColumns, &QPushButton::clicked, this, [this] { OnColumns(); });
    connect(m_pHistory, &QPushButton::clicked, this, [this] { OnTimeHistory(); });
    // Set once, from the stream that is open now.
    m_pHistory->setEnabled(m_rDoc.m_dem.m_pMsrFile != nullptr);
    resize(640, 400);
    // Has to come last: Fill needs the grid, the number format and the message function. The
    // message about a cut selection can thus appear before the dialog itself.
    Fill(true);
}

// Rebuilds the whole grid. A nodal selection gives one row per entry, at most 5000; an element
// selection gives one row per node of each element, so 1000 eight-node elements make 8000 rows.
void CDlgInfo::Fill(bool warn) {
    DemV::ZOzi& model = m_rDoc.m_dem;
    const std::size_t limit = m_eKind == kNodal ? 5000 : 1000;
    std::size_t n = m_rSel.size();
    if (n > limit) {
        // The nodal table reports the cut only when warn is set, the element table at each fill.
        // The message comes before the lock, so a modal box does not hold it.
        if (warn || m_eKind == kElem) m_fnMessage(Str(150));
        n = limit;
    }
    std::vector<RowRef> rows;
    {
        DemV::CModelDrawLock lock(model);
        for (std::size_t i = 0; i < n; ++i) {
            const CNodePos& p = m_rSel[i];
            DemV::CVirtualElem* e = p.m_uElem < model.m_aElems.size() ? model.m_aElems[p.m_uElem] : nullptr;
            if (m_eKind == kNodal) {
                // A nodal entry that no longer fits the model keeps its row with node -1, and its
                // number and coordinates stay blank. An element that is missing gives no rows at
                // all.
                const bool ok = e && p.m_cLocal >= 0 && static_cast<unsigned>(p.m_cLocal) < e->GetNodeCount();
                rows.push_back(
                    {p.m_uElem, p.m_cLocal, ok ? static_cast<std::int64_t>(e->GetNode()[p.m_cLocal]) : -1});
            } else if (e) {
                for (unsigned k = 0; k < e->GetNodeCount(); ++k)
                    rows.push_back(
                        {p.m_uElem, static_cast<int>(k), static_cast<std::int64_t>(e->GetNode()[k])});
            }
        }
    }
    m_aColumnKind.clear();
    QStringList heads;
    for (int c = 0; c < (m_aColumnShown[0] ? 6 : 3); ++c) {
        heads << kBaseHeads[c];
        // Base columns get the kinds -6 to -1, stream variables their own index from 0. Without
        // coordinates the base stops at -4.
        m_aColumnKind.push_back(c - 6);
    }
    const std::size_t vars = std::min<std::size_t>(model.m_aMsrVarNames.size(), 63);
    // Two limits apply: 63 variables, so that 1 + v stays below 64, and 64 columns in all. With
    // the coordinates shown, 58 variables fit, and further ticked ones are dropped.
    for (std::size_t v = 0; v < vars && m_aColumnKind.size() < 64; ++v)
        if (m_aColumnShown[1 + v]) {
            heads << QString::fromStdString(model.m_aMsrVarNames[v]);
            m_aColumnKind.push_back(static_cast<int>(v));
        }
    // Labels go only to columns that exist, so the column count has to be set before them.
    m_pGrid->clear();
    m_pGrid->setColumnCount(static_cast<int>(m_aColumnKind.size()));
    m_pGrid->setRowCount(static_cast<int>(rows.size()));
    m_pGrid->setHorizontalHeaderLabels(heads);
    // The shown step serves as the frame index; while it is negative the variable cells stay
    // blank.
    const std::int64_t step = m_rDoc.DispState().m_nShownStep;
    DemV::CModelDrawLock lock(model);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowRef& row = rows[r];
        for (std::size_t c = 0; c < m_aColumnKind.size(); ++c) {
            const int kind = m_aColumnKind[c];
            QString text;
            if (kind == -6)
                text = QString::number(row.elem);
            else if (kind == -5)
                text = QString::number(row.local);
            else if (kind == -4)
                text = row.node >= 0 ? QString::number(row.node) : QString();
            else if (kind < 0) {
                // Checked again here, since the node numbers were collected under the earlier
                // lock.
                if (row.node >= 0 && static_cast<std::size_t>(row.node) < model.m_aNodes.size()) {
                    const auto& x = model.m_aNodes[static_cast<std::size_t>(row.node)];
                    text = FormatNumber(m_strNumFmt, kind == -3 ? x.x : kind == -2 ? x.y : x.z);
                }
            } else if (step >= 0) {
                double value = 0;
                bool isByte = false;
                if (ReadStreamValue(m_rDoc, static_cast<std::uint64_t>(step), kind, row.elem, row.local,
                                    value, isByte))
                    text = isByte ? QString::asprintf("%10d", static_cast<int>(value))
                                  : FormatNumber(m_strNumFmt, value);
            }
            // The table owns the item, and a blank cell gets one too.
            m_pGrid->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(text));
        }
    }
}

// Returns false on a cancel and leaves the ticks as they were. Accepting fills the grid again even
// if nothing was changed.
bool CDlgInfo::OnColumns() {
    const DemV::ZOzi& model = m_rDoc.m_dem;
    const int vars = static_cast<int>(std::min<std::size_t>(model.m_aMsrVarNames.size(), 63));
    QDialog chooser(this);
    chooser.setObjectName("CustomizeColumns");
    chooser.setWindowTitle(Language() == 1 ? QString::fromUtf8("选择列") : QString("Customize Columns"));
    auto* layout = new QVBoxLayout(&chooser);
    auto* grid = new QTableWidget(vars + 1, 3, &chooser);
    grid->setObjectName("Grid");
    grid->setHorizontalHeaderLabels({"No.", "Variable", "Show"});
    grid->verticalHeader()->hide();
    // Row 0 is the coordinates and row r is variable r - 1, the same numbering as m_aColumnShown,
    // so the ticks are copied back row by row. Elem, Node and No. are not listed because they
    // cannot be hidden.
    for (int r = 0; r <= vars; ++r) {
        auto* no = new QTableWidgetItem(QString::number(r + 1));
        no->setFlags(Qt::ItemIsEnabled);
        auto* name = new QTableWidgetItem(
            r == 0 ? QString("Coordinates")
                   : QString::fromStdString(model.m_aMsrVarNames[static_cast<std::size_t>(r - 1)]));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* show = new QTableWidgetItem;
        show->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        show->setCheckState(m_aColumnShown[static_cast<std::size_t>(r)] ? Qt::Checked : Qt::Unchecked);
        grid->setItem(r, 0, no);
        grid->setItem(r, 1, name);
        grid->setItem(r, 2, show);
    }
    layout->addWidget(grid);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &chooser);
    box->button(QDialogButtonBox::Ok)->setText(Language() == 1 ? QString::fromUtf8("确定") : QString("OK"));
    box->button(QDialogButtonBox::Cancel)
        ->setText(Language() == 1 ? QString::fromUtf8("取消") : QString("Cancel"));
    connect(box, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    layout->addWidget(box);
    if (m_fnExec(chooser) != QDialog::Accepted) return false;
    for (int r = 0; r <= vars; ++r)
        m_aColumnShown[static_cast<std::size_t>(r)] = grid->item(r, 2)->checkState() == Qt::Checked ? 1 : 0;
    Fill(false);
    return true;
}

// Makes one column per selected cell, behind stage, step and time, and one row per frame. Returns
// false if the number of cells does not suit, and true once the dialog has closed.
bool CDlgInfo::OnTimeHistory() {
    const QModelIndexList cells = m_pGrid->selectionModel()->selectedIndexes();
    if (cells.empty() || cells.size() > 20) {
        m_fnMessage(Str(151));
        return false;
    }
    struct Cell {
        std::uint32_t elem;
        int local;
        int kind;
    };
    std::vector<Cell> records;
    // Runs through the selection from its end, so the columns stand in the reverse of the order
    // the selection model reports.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        const int row = it->row();
        // Element and local index are read back from the texts of columns 0 and 1, which Fill
        // writes in either layout. Reordering those columns would break this.
        const QTableWidgetItem* e = m_pGrid->item(row, 0);
        const QTableWidgetItem* l = m_pGrid->item(row, 1);
        records.push_back({e ? e->text().toUInt() : 0u, l ? l->text().toInt() : 0,
                           m_aColumnKind[static_cast<std::size_t>(it->column())]});
    }
    DemV::ZOzi& model = m_rDoc.m_dem;
    // The history builds its own conversion each time it fills.
    QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
    const std::string format = NumberFormat(profile);
    QDialog history(this);
    history.setObjectName("TimeHistoryDialog");
    history.setWindowTitle(Language() == 1 ? QString::fromUtf8("时程数据") : QString("Nodal Time History"));
    auto* layout = new QVBoxLayout(&history);
    const int frames = static_cast<int>(model.m_pMsrFile ? model.m_nMsrFrames : 0);
    auto* grid = new QTableWidget(frames, static_cast<int>(records.size()) + 3, &history);
    grid->setObjectName("Grid");
    QStringList heads = {"Stage", "Step", "Time"};
    for (const Cell& c : records) {
        QString name;
        // The point is removed from "No.", so a heading reads "No(12, 3)" for element 12 and local
        // node 3.
        if (c.kind < 0)
            name = QString(kBaseHeads[c.kind + 6]).remove('.');
        else if (static_cast<std::size_t>(c.kind) < model.m_aMsrVarNames.size())
            name = QString::fromStdString(model.m_aMsrVarNames[static_cast<std::size_t>(c.kind)]);
        heads << QString("%1(%2, %3)").arg(name).arg(c.elem).arg(c.local);
    }
    grid->setHorizontalHeaderLabels(heads);
    {
        // The block ends before the dialog runs, so the lock is held while the table fills but not
        // while the user reads it.
        DemV::CModelDrawLock lock(model);
        for (int f = 0; f < frames; ++f) {
            CMsrFrameHead head;
            // A frame whose head cannot be read leaves an empty row; the row numbers still match
            // the frames.
            if (!ReadMsrFrameHead(model, static_cast<std::uint64_t>(f), head)) continue;
            grid->setItem(f, 0, new QTableWidgetItem(QString::number(head.m_nStage)));
            // Only the low 32 bits are shown, as a signed number: 0xFFFFFFFF appears as -1.
            grid->setItem(
                f, 1,
                new QTableWidgetItem(QString::number(static_cast<std::int32_t>(head.m_nStep & 0xFFFFFFFFu))));
            grid->setItem(f, 2, new QTableWidgetItem(FormatNumber(format, head.m_dTime)));
            for (std::size_t i = 0; i < records.size(); ++i) {
                const Cell& c = records[i];
                DemV::CVirtualElem* e = c.elem < model.m_aElems.size() ? model.m_aElems[c.elem] : nullptr;
                const bool nodeOk = e && c.local >= 0 && static_cast<unsigned>(c.local) < e->GetNodeCount();
                const std::int64_t node = nodeOk ? static_cast<std::int64_t>(e->GetNode()[c.local]) : -1;
                QString text;
                if (c.kind == -6)
                    text = QString::number(c.elem);
                else if (c.kind == -5)
                    text = QString::number(c.local);
                else if (c.kind == -4)
                    text = node >= 0 ? QString::number(node) : QString();
                else if (c.kind < 0) {
                    // Coordinates come from the model as it stands and not from the frame, so such
                    // a column repeats one number in each row.
                    if (node >= 0 && static_cast<std::size_t>(node) < model.m_aNodes.size()) {
                        const auto& x = model.m_aNodes[static_cast<std::size_t>(node)];
                        text = FormatNumber(format, c.kind == -3 ? x.x : c.kind == -2 ? x.y : x.z);
                    }
                } else {
                    double value = 0;
                    bool isByte = false;
                    if (ReadStreamValue(m_rDoc, static_cast<std::uint64_t>(f), c.kind, c.elem, c.local, value,
                                        isByte))
                        text = isByte ? QString::asprintf("%10d", static_cast<int>(value))
                                      : FormatNumber(format, value);
                }
                grid->setItem(f, static_cast<int>(i) + 3, new QTableWidgetItem(text));
            }
        }
    }
    layout->addWidget(grid);
    history.resize(640, 400);
    m_fnExec(history);
    return true;
}

}  // namespace gui
