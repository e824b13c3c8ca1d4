#pragma once
// Rounded corners for every top-level form of the program: a region with 9 x 9 corner ellipses
// while the form is in its normal state, none while it is maximised (or full screen). The region
// is computed again whenever the form is shown, resized, changes state or is (de)activated, so
// the corners survive the repainting of the frame. Widgets that are not top-level forms (panels,
// buttons, popups, tooltips, menus) are left alone.

class QRegion;
class QSize;
class QWidget;

// Installs the application-wide filter once; later calls do nothing.
void InstalarMarcosRedondeados();
// The region of a form of that size in its normal state.
QRegion RegionRedondeada(const QSize &tamanio);
// Applies the rule to one widget now (forms only).
void AplicarMarcoRedondeado(QWidget *w);
