#pragma once
// Layouts for a test's point of sale: every printable type has one, so a stored voucher prints.

#include "foundation/kzwinregentidad.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/puesto_prueba.h"
#include "vouchers/tiposcomprobantes.h"

#include <QFile>

namespace pruebas {

// A layout of that many lines for every printable type at point of sale 1 (paper type 7), in a
// settings store and folder of their own: starting a voucher loads its type's layout.
struct FormulariosPtoVta
{
    explicit FormulariosPtoVta(int renglones = 30, qint64 ptoVta = 1, qint64 entidad = 5)
    {
        InicializarRegPtoVta(ptoVta, entidad);
        SetFormsPath(ptoVta, puesto.carpeta());
        if (ptoVta != 1) { // the workstation invoices from it
            InicializarRegSucursal(1, entidad);
            SetRegDefaultIdPtoVtaFacturacionGral(1, ptoVta, entidad);
        }
        QString formsIni = QStringLiteral("[Frm7]\r\n");
        for (int tipo = 1; tipo < 256; ++tipo) {
            if (!TiposImprimibles.contiene(quint8(tipo)))
                continue;
            formsIni += QStringLiteral("%1=tipo%2\r\n").arg(GetNombreComprobante(tipo)).arg(tipo);
            formularios::guardar(puesto.archivo(QStringLiteral("tipo%1.frm").arg(tipo)),
                *formularios::nuevo(renglones));
        }
        archivos::escribir(puesto.archivo(QStringLiteral("forms.ini")), formsIni.toLatin1());
    }
    // Vouchers by concept print on their type's layout as well ("tipo<N>_Cpto.frm").
    void CopiarAConcepto()
    {
        for (int tipo = 1; tipo < 256; ++tipo)
            if (TiposImprimibles.contiene(quint8(tipo)))
                QFile::copy(puesto.archivo(QStringLiteral("tipo%1.frm").arg(tipo)),
                    puesto.archivo(QStringLiteral("tipo%1_Cpto.frm").arg(tipo)));
    }
    PuestoFormularios puesto;
};

} // namespace pruebas
