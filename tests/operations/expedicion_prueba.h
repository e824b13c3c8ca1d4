#pragma once
// Vouchers in expedition as the program puts them there: invoices stored through the invoicing
// screen with the expedition action on.

#include "operations/expedicion/expedicion.h"
#include "tests/invoicing/grabacion_prueba.h"

namespace pruebas {

class ExpedicionTest : public GrabacionFacturadorTest
{
protected:
    // An invoice (of C40 for two A1 unless told) stored through the save with the expedition
    // action on and the registration the program provides.
    qint32 facturaRegistrada(const char *empresa = "C40",
        const std::vector<std::pair<const char *, const char *>> &lineas = { { "A1", "2" } })
    {
        TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, empresa, lineas);
        frm.Edicion().ActUsaExpedicion->setEnabled(true);
        frm.Edicion().ActUsaExpedicion->setVisible(true);
        platform::ScopedHook<void(const TRComprobante &)> registro(
            pasos().InsertarComprobanteExpedicion,
            [](const TRComprobante &c) { InsertarComprobanteExpedicion(c); });
        MsjGuion guion;
        EXPECT_TRUE(GrabarComprobanteFacturador(frm.Edicion()));
        EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
        const qint32 id = qint32(frm.Edicion().IdUltCompGenerado);
        cerrar();
        return id;
    }
    QString fila(qint32 id)
    {
        return valor(
            QStringLiteral(
                "SELECT CONCAT_WS('|', E.Estado, E.Id_EmpTransporte, IFNULL(E.Expreso, ''), "
                "E.Id_Empresa, E.Id_Entidad, E.Id_Usuario, H.Id_EstadoExp, H.Estado, "
                "H.FechaHoraFin IS NULL) FROM ExpedicionComprobantes E JOIN "
                "ExpedicionComprobantesEstadosExp H ON H.Id_ExpComp = E.Id_ExpComp WHERE "
                "E.Id_Comprobante = %1")
                .arg(id))
            .toString();
    }
};

} // namespace pruebas
