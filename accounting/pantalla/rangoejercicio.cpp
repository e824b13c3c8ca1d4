/*
 * Keeps the date range that a consult filters by and the two boxes that show it. Desde and Hasta
 * hold the range, and the boxes are rewritten from them by MostrarRango after each change.
 */
#include "accounting/pantalla/rangoejercicio.h"

#include "accounting/dtmodcontab.h"
#include "foundation/controlesform.h"
#include "foundation/frmfechasdesdehasta.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

bool PedirRangoEjercicio(const QString &titulo, TDateTime &desde, TDateTime &hasta)
{
    // The dialog works on copies, so a cancel or a date outside the year leaves the caller's range
    // intact.
    TDateTime d = desde, h = hasta;
    if (PedirRangoFechas(titulo, d, h) != QMessageBox::Ok)
        return false;
    if (!ValidarFechaEjercicio(true, d) || !ValidarFechaEjercicio(true, h))
        return false;
    desde = d;
    hasta = h;
    return true;
}

void TRangoEjercicio::CrearRangoEjercicio(QWidget *padre, const QString &titulo)
{
    m_titulo = titulo;
    EdtDesde = CrearEdit(padre, "EdtDesde", 10);
    EdtHasta = CrearEdit(padre, "EdtHasta", 10);
    EdtDesde->setReadOnly(true);
    EdtHasta->setReadOnly(true);
    BtnRango = CrearBoton(padre, "BtnRango", QStringLiteral("..."));
    BtnBorrarRango = CrearBoton(padre, "BtnBorrarRango", QStringLiteral("X"));
    // The lambdas keep a raw pointer to this object, so it must not be copied or moved and has to
    // outlive the clicks.
    QObject::connect(BtnRango, &QPushButton::clicked, BtnRango, [this] { PedirRango(); });
    QObject::connect(
        BtnBorrarRango, &QPushButton::clicked, BtnBorrarRango, [this] { BorrarRango(); });
    GetFechasEjercicio(Desde, Hasta);
    MostrarRango();
}

void TRangoEjercicio::MostrarRango()
{
    EdtDesde->setText(FechaDDMMAAAA(Desde));
    EdtHasta->setText(FechaDDMMAAAA(Hasta));
}

void TRangoEjercicio::PedirRango()
{
    if (PedirRangoEjercicio(m_titulo, Desde, Hasta))
        MostrarRango();
}

void TRangoEjercicio::BorrarRango()
{
    GetFechasEjercicio(Desde, Hasta);
    MostrarRango();
}

QString TRangoEjercicio::TextoPeriodo() const
{
    // Only a range with both ends empty counts as no period.
    if (EsFechaVacia(Desde) && EsFechaVacia(Hasta))
        return QStringLiteral("sin Período");
    return QStringLiteral("Período : ") + FechaDDMMAAAA(Desde) + QStringLiteral(" hasta ")
        + FechaDDMMAAAA(Hasta);
}
