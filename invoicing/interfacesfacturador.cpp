#include "invoicing/interfacesfacturador.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/frmpuntosdeventasmuestra.h"

TInterfacesFacturador::TInterfacesFacturador()
    : InicializarImpFiscalModelo([](qint64, int &) {
        MsjError(QStringLiteral("No se pudo inicializar el controlador fiscal."));
        return false;
    })
    , ElegirPuntoDeVenta([](quint16 &idPtoVta) {
        return SeleccionarPuntoDeVenta(SetOfByte { 1, 2, 3, 4, 5, 6 }, idPtoVta, GetIdEntidad())
            == QMessageBox::Ok;
    })
    , PedirPorcentaje([](const QString &titulo, const TImporte &valor) -> std::optional<TImporte> {
        double v = valor.ADoubleAproximado();
        if (PedirValor(titulo, false, v) != QMessageBox::Ok)
            return std::nullopt;
        return TImporte::DesdeDoubleAproximado(v, TModoRedondeo::MitadAlejandoseDeCero)
            .Redondear(2, TModoRedondeo::MitadAlejandoseDeCero);
    })
    , GetValorDivisa([](QChar divisa) {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Valor FROM Divisas"),
            QStringLiteral("WHERE Codigo = :cod LIMIT 1") });
        q->paramByName(QStringLiteral("cod")).setAsString(
            QString(divisa.isNull() || divisa == QLatin1Char(' ') ? QLatin1Char('P') : divisa));
        q->open();
        return q->isEmpty() ? TImporte() : ImporteCampo(q->fieldByName(QStringLiteral("Valor")));
    })
{ }

TInterfacesFacturador &InterfacesFacturador()
{
    static TInterfacesFacturador interfaces;
    return interfaces;
}
