#pragma once
// Commission and discount percentages of a company by lettered type, with their history: a
// change deactivates the current row of the type and adds the new one.

#include "companies/empresa.h"
#include "foundation/importe.h"

#include <QChar>
#include <QString>

enum class TPorcentajesEmpresa { Comisiones, Descuentos };

// "Empresas_Comisiones" / "Empresas_Descuentos" and the master list of the types.
QString TablaPorcentajesEmpresa(TPorcentajesEmpresa clase);
QString TablaTiposPorcentaje(TPorcentajesEmpresa clase);

// The company's current percentage of the type; 0 when it has none.
TImporte PorcentajeEmpresa(TPorcentajesEmpresa clase, qint64 idEmpresa, QChar tipo);
// Sets the type's percentage: an unchanged value stores nothing; a company without a row of the
// type gets one only for a value other than 0; otherwise the current row is deactivated and the
// new one added in one unit of work, stamped now with the session's user. A value outside 0 to
// 100 is refused with a message. True when a row was stored.
bool FijarPorcentajeEmpresa(
    TPorcentajesEmpresa clase, const TREmpresa &e, QChar tipo, const TImporte &porcentaje);
