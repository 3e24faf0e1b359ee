/*
 * Draws the start page and the about box from one generated picture, asks for a language, and
 * finds out which multisample counts OpenGL offers. The start page runs on a repeating timer: it
 * advances m_iOffset and requests a repaint, and paintEvent turns the offset into the position of
 * the version lines. Showing the page places it and starts the timers, so its texts and
 * m_bAutoClose should be set before that. The language dialog passes its choice in and out through
 * m_strLanguage.
 */
#include "app/gui/start_page.h"

#include <GL/gl.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/gui/gui_strings.h"

#ifndef GL_MAX_SAMPLES
// Some gl.h headers cover just the older OpenGL versions and lack this name.
#define GL_MAX_SAMPLES 0x8D57
#endif

namespace gui {

namespace {

// The size serves both the window and its picture, so the picture fills the page without scaling.
constexpr int kCoverWidth = 640, kCoverHeight = 417;

// The pictures are drawn here: a dark gradient with the program's name.
QImage Picture(int w, int h, int fontPixels) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(12, 24, 48));
    g.setColorAt(1, QColor(40, 80, 120));
    // Covers the whole image, which is needed because a new QImage starts with undefined pixels.
    p.fillRect(image.rect(), g);
    QFont f("DejaVu Sans");
    f.setPixelSize(fontPixels);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(240, 200, 80));
    // The name is centred in the upper three quarters. For a height of 417 that is 417 * 3 / 4 =
    // 312, which ends above the scrolling band at 320.
    p.drawText(QRect(0, 0, w, h * 3 / 4), Qt::AlignCenter, "TOVRIX");
    return image;
}

}  // namespace

// Tries a context of its own for 2, 4 and 6 samples, and a count that fails stays 0. With a driver
// limit of 4 the results are 2, 4 and 0, and Best() gives 4. It needs a running QGuiApplication,
// and a caller that had a context current must make it current again.
CMsFormats ProbeMultisample() {
    CMsFormats found;
    int* found_at[3] = {&found.m_iMsFormat2, &found.m_iMsFormat4, &found.m_iMsFormat6};
    const int samples[3] = {2, 4, 6};
    for (int i = 0; i < 3; ++i) {
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setSamples(samples[i]);
        format.setDepthBufferSize(16);
        format.setAlphaBufferSize(8);
        QOffscreenSurface surface;
        surface.setFormat(format);
        surface.create();
        QOpenGLContext context;
        context.setFormat(format);
        // A failure at one count moves on to the next, so the probe goes through all three.
        if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) continue;
        // Starts at 0, so a driver that does not know the query and leaves the value alone counts
        // as offering nothing.
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        while (glGetError() != GL_NO_ERROR) {
        }
        context.doneCurrent();
        if (most >= samples[i]) *found_at[i] = samples[i];
    }
    return found;
}

CDlgCover::CDlgCover(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName("StartPage");
    m_strStartText = "Version 1.0";
    m_pScroll = new QTimer(this);
    connect(m_pScroll, &QTimer::timeout, this, [this] {
        // One pixel for each tick; the timer stands still until showEvent starts it.
        ++m_iOffset;
        update();
    });
}

void CDlgCover::showEvent(QShowEvent* event) {
    // The picture's size, centred on the screen once the window has that size (before it is
    // shown the window has no place of its own, and the main window none yet either).
    setFixedSize(kCoverWidth, kCoverHeight);
    const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
    if (!shown) shown = QGuiApplication::primaryScreen();
    if (shown) {
        // On a 1920 x 1080 screen at the origin the centre is (959, 539), which puts the corner at
        // (639, 331).
        const QPoint centre = shown->geometry().center();
        move(centre.x() - kCoverWidth / 2, centre.y() - kCoverHeight / 2);
    }
    m_pScroll->start(40);
    // The timed close gives Accepted, while a click or key gives Rejected, so the caller can tell
    // them apart. With this as context, the call is dropped if the dialog is deleted first.
    if (m_bAutoClose) QTimer::singleShot(6000, Qt::PreciseTimer, this, [this] { done(QDialog::Accepted); });
    QDialog::showEvent(event);
}

// "<marquee>One<br>Two<br/></marquee>" gives "One" and "Two". Blank lines are dropped, and tags
// other than these two stay in the text.
QStringList CDlgCover::StartLines() const {
    // The text's lines: the marquee tags dropped, one line per "<br>" (or line feed).
    QString text = m_strStartText;
    text.remove(QRegularExpression("</?marquee[^>]*>", QRegularExpression::CaseInsensitiveOption));
    text.replace(QRegularExpression("<br\\s*/?>", QRegularExpression::CaseInsensitiveOption), "\n");
    QStringList lines;
    for (const QString& line : text.split('\n'))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
}

void CDlgCover::paintEvent(QPaintEvent*) {
    // Drawn at the first paint and kept, since a repaint comes every 40 ms while the page scrolls.
    static const QImage picture = Picture(kCoverWidth, kCoverHeight, 96);
    QPainter p(this);
    p.drawImage(0, 0, picture);
    QFont f("DejaVu Sans");
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(Qt::white);
    // The version lines scroll up through the band below the name.
    const QRect band(0, 320, kCoverWidth, 40);
    // Clips lines that are partly in the band, so they don't run over the picture around it.
    p.setClipRect(band);
    const QStringList lines = StartLines();
    // One round is the height of the lines plus the band. Three lines give 3 * 18 + 40 = 94 steps:
    // the first line starts just below the band, and the round begins again as the last one leaves
    // at the top.
    const int lineHeight = 18, total = static_cast<int>(lines.size()) * lineHeight + band.height();
    // Up to two lines need at most 36 of the band's 40 pixels, so they stand still.
    const int shift = lines.size() > 2 ? m_iOffset % total : 0;
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(0, band.top() + i * lineHeight - shift + (lines.size() > 2 ? band.height() : 0),
                         kCoverWidth, lineHeight),
                   Qt::AlignHCenter | Qt::AlignTop, lines[i]);
    if (!m_strSubText.isEmpty()) {
        f.setBold(true);
        p.setFont(f);
        // The line below is at 385, outside the band, and would be cut away by its clip.
        p.setClipping(false);
        p.drawText(QRect(0, 385, kCoverWidth, 20), Qt::AlignHCenter | Qt::AlignTop, m_strSubText);
    }
}

void CDlgCover::mousePressEvent(QMouseEvent*) {
    done(QDialog::Rejected);
}

void CDlgCover::keyPressEvent(QKeyEvent*) {
    done(QDialog::Rejected);
}

CDlgLanguage::CDlgLanguage(QWidget* parent) : QDialog(parent) {
    setObjectName("LanguageDialog");
    setWindowTitle("Language");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select language below:"));
    m_pList = new QComboBox;
    m_pList->setObjectName("LanguageList");
    // These texts are also the values of m_strLanguage, so translating them would change what the
    // dialog returns.
    m_pList->addItems({"Default", "English(US)", "Chinese(Simplified)"});
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CDlgLanguage::showEvent(QShowEvent* event) {
    const int at = m_pList->findText(m_strLanguage);
    // A language that is not in the list selects "Default". Setting the row at each showing also
    // drops a choice left from a cancelled one.
    m_pList->setCurrentIndex(at < 0 ? 0 : at);
    QDialog::showEvent(event);
}

void CDlgLanguage::accept() {
    // Stored before the base call, so that whoever handles the accepted signal reads the new
    // value. Cancel doesn't come here and keeps the old one.
    m_strLanguage = m_pList->currentText();
    QDialog::accept();
}

CAboutDlg::CAboutDlg(const QString& version, QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle(Language() == 1 ? QString::fromUtf8("关于Qarn") : QString("About Qarn"));
    auto* layout = new QVBoxLayout(this);
    // No margin at the left, top and right, so the picture reaches the edges of the window.
    layout->setContentsMargins(0, 0, 0, 8);
    m_pPicture = new QLabel;
    m_pPicture->setPixmap(QPixmap::fromImage(Picture(380, 100, 48)));
    m_pPicture->setFixedSize(380, 100);
    layout->addWidget(m_pPicture);
    const QString format =
        Language() == 1 ? QString::fromUtf8("Tovrix %1%2 %3 版") : QString("Tovrix %1 %2 Version %3");
    // The three values go in together, so a percent sign in the version is not taken for another
    // place. The first two are empty.
    m_pTitle = new QLabel(format.arg(QString(), QString(), version));
    m_pTitle->setObjectName("AboutTitle");
    m_pTitle->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_pTitle);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok);
    ok->setCenterButtons(true);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(ok);
    // The client area as wide as the picture.
    setFixedWidth(380);
}

}  // namespace gui
