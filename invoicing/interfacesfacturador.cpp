#include "invoicing/interfacesfacturador.h"

#include "articles/frmarticuloscodigoproveedormuestra.h"
#include "articles/frmarticulosmuestra.h"
#include "companies/frmempresascodigo.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/frmarticuloscompras3fechas.h"
#include "vouchers/frmdlgnrocomplegal.h"
#include "vouchers/frmpuntosdeventasmuestra.h"

#include <QStringList>
#include <functional>

QStringList CodigosProveedorArticulo(qint64 idArticulo)
{
    QStringList codigos;
    if (idArticulo == 0)
        return codigos;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT CodigoProv FROM Articulos_Proveedores"),
        QStringLiteral("WHERE (Estado = 20) AND (Id_Articulo = :art) AND NOT(CodigoProv IS NULL)"),
        QStringLiteral("ORDER BY CodigoProv") });
    q->paramByName(QStringLiteral("art")).setAsInteger(idArticulo);
    q->open();
    for (q->first(); !q->eof(); q->next())
        codigos << q->fieldByName(QStringLiteral("CodigoProv")).asString().trimmed();
    return codigos;
}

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
    , GetValorDivisa([](QChar) { return TImporte(); })
    , GetMonedaEqSucursal([] { return QChar(); })
    , GetNombreAbrDivisa([](QChar) { return QString(); })
    , ElegirVendedor([](TREmpresa &vendedor) {
        return IngresarCodigoEmpresa(
            QStringLiteral("Seleccione Vendedor"), vendedor, false, SetOfClasesEmpresas { 'V' });
    })
    , PedirNroCompLegal([](const QString &titulo, QString &nroPtoVta, QString &numero) {
        return ::PedirNroCompLegal(titulo, true, nroPtoVta, numero);
    })
    , PedirFecha(
          [](const QString &titulo, TDateTime &fecha) { return ::PedirFecha(titulo, fecha); })
    , PedirFechasCompra([](TDateTime &fecha, TDateTime &fechaLibro, TDateTime &vence) {
        return ::PedirFechasCompra(fecha, fechaLibro, vence);
    })
    , MostrarArticulos(
          [](int orden, quint8 tipoPrecio, const QString &rubros, const SetOfByte &tipos,
              bool esParaVenta, bool esParaCompra, TRArticulo &articulo) {
              return ::MostrarArticulos(TArticulosOrdenadosX(orden), tipoPrecio, rubros, tipos,
                  esParaVenta, esParaCompra, true, articulo);
          })
    , SeleccionarCodigoProveedorArticulo([](qint64 idArticulo, QString &codigo) {
        return ::SeleccionarCodigoProveedorArticulo(idArticulo, codigo);
    })
{ }

TInterfacesFacturador &InterfacesFacturador()
{
    static TInterfacesFacturador interfaces;
    return interfaces;
}
