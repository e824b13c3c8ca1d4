#pragma once
// The paper a financed project needs: the collection letters to the holder and its guarantors,
// the lines of the installation place on the holder's data sheet, and the report of the customers
// whose last instalment falls in a period.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "printing/reportegrilla.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QStringList>

struct TRProyecto;

// The letter record of one copy: the addressee, the holder as seller, the two dates, the amount
// and the concept.
TRComprobante RegistroCarta(qint64 destinatario, qint64 titular, TDateTime fecha, TDateTime vence,
    const TImporte &total, const QString &concepto);

// Letter 4's concept over the kept vouchers, oldest first: the short month of each one's date and
// its year after 2000 ("Mar/24, "), and ", Intereses" when their interest from each one's due date
// to `proceso` (under each one's parameters, none without them) is not 0; `interes` takes it.
QString ConceptoCuotasAtrasadas(const QString &ids, TDateTime proceso, TImporte &interes);

// Letter n (its layout open) for the project's holder: once with the installation place when the
// project has one, once without; then, when the project has guarantors and the user says so, once
// per guarantor in slot order. A layout that does not open again stops there. The copies printed.
int ImprimirCartasProyecto(const TRProyecto &p, int n, const TRComprobante &datos);

// The ten extra lines of the holder's data sheet: the installation place (address, streets,
// district, block, locality, province and its observations), all empty without one.
QStringList LineasDatosCuentaProyecto(qint64 idLugar);

// The report of the customers whose last instalment (the highest id) is dated in the period.
TDescripcionGrilla DescripcionVencimientosProyectos(
    TDateTime desde, TDateTime hasta, const QString &periodo);
// "Vencimientos" of the projects browser: the period asked, then the report.
void ImprimirVencimientosProyectos();
