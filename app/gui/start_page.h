// The start page (a 640 x 417 picture with the versions scrolling, closed after 6 s, by a click
// or a key), the multisample probe the model view takes its format from, the language dialog
// and the about box. GUI thread.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QTimer;

namespace gui {

// The largest sample count of 6, 4 and 2 that an offscreen OpenGL context offers; 0 for none.
struct CMsFormats {
    int m_iMsFormat2 = 0, m_iMsFormat4 = 0, m_iMsFormat6 = 0;
    int Best() const { return m_iMsFormat6 ? m_iMsFormat6 : m_iMsFormat4 ? m_iMsFormat4 : m_iMsFormat2; }
};
CMsFormats ProbeMultisample();

class CDlgCover : public QDialog {
public:
    explicit CDlgCover(QWidget* parent = nullptr);
    QString m_strStartText;  // HTML: the version lines scrolling up in a marquee
    // The lines the page shows of m_strStartText.
    QStringList StartLines() const;
    QString m_strSubText;
    bool m_bAutoClose = true;
    CMsFormats m_oFormats;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer* m_pScroll = nullptr;
    int m_iOffset = 0;
};

// "Language": "Default", "English(US)" or "Chinese(Simplified)".
class CDlgLanguage : public QDialog {
public:
    explicit CDlgLanguage(QWidget* parent = nullptr);
    QString m_strLanguage = "Default";
    QComboBox* m_pList = nullptr;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The about box: a 380 x 100 picture and the title line "%s %s Version %s" with the version.
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(const QString& version, QWidget* parent = nullptr);
    QLabel* m_pTitle = nullptr;
    QLabel* m_pPicture = nullptr;
};

}  // namespace gui
