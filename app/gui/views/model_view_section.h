// The section page: the cut centre and the plane's Euler angles (degrees) of the model view's
// section, with the "Normal Vec..." and "Occurrence..." dialogs. Every keystroke applies the plane
// to the view. The model view creates it inside its non-modal section sheet (OnViewSection) and
// reads it when the sheet closes; GUI thread.
#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class CModelView;

namespace gui {

// The plane normal of yaw and pitch (degrees): (sin Y cos P, -sin P, cos Y cos P).
void SectionNormal(double yaw, double pitch, double n[3]);
// Yaw and pitch (degrees) of a normal, which need not be of unit length.
void AnglesOfNormal(double x, double y, double z, double& yaw, double& pitch);
// The geological occurrence (dip direction, dip) of yaw and pitch, and back.
void OccurrenceOfAngles(double yaw, double pitch, double& dipDirection, double& dip);
void AnglesOfOccurrence(double dipDirection, double dip, double& yaw, double& pitch);
// The plane orientation (w, x, y, z) of the three angles: (qr qp) qy, normalised.
void SectionRotation(double yaw, double pitch, double roll, double q[4]);
// Yaw, pitch and roll (degrees) of an orientation (w, x, y, z).
void AnglesOfRotation(const double q[4], double angles[3]);
// The number at the start of a text as the C library's atof reads it; 0 for none.
double LeadingNumber(const QString& text);

class CPgViewSec : public QWidget {
public:
    explicit CPgViewSec(CModelView* view, QWidget* parent = nullptr);

    // Members to controls (and the plane into the view).
    void Load();
    // Writes the plane into the view: orientation, centre, pick mode 6.
    void ApplySectionPlane();
    // The dialogs of the two buttons, and what they do after OK.
    void OnNormalVec();
    void OnOccurrence();
    void SetFromNormal(double x, double y, double z);
    void SetFromOccurrence(double dipDirection, double dip, double roll);

    CModelView* m_pView;
    double m_dCutX = 0, m_dCutY = 0, m_dCutZ = 0;
    double m_dYaw = 0, m_dPitch = 0, m_dRoll = 0;
    int m_iViewAs = 0;  // 0 cut-away drawing, 1 profile
    int m_bAdjustView = 0;
    QLineEdit* m_apEdit[6] = {};
    QButtonGroup* m_pViewAs = nullptr;
    QCheckBox* m_pAdjust = nullptr;

private:
    double* Member(int i);
};

}  // namespace gui
