// Writes of the company data module: the insert of a new company, the targeted updates, the
// fiscal-address delivery place and the default category.

#include "companies/dtmodempresas.h"
#include "companies/dtmodempresas_detalle.h"
#include "foundation/dtmod.h"
#include "foundation/kzlog.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QRegularExpression>

using namespace empresasdetalle;

namespace detail {

QString CortarDecimal(const QString &texto, int decimales)
{
    static const QRegularExpression numero(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = numero.match(texto.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return QStringLiteral("0");
    QString entera = m.captured(2);
    while (entera.size() > 1 && entera.startsWith(u'0'))
        entera.remove(0, 1);
    if (entera.isEmpty())
        entera = QStringLiteral("0");
    QString fraccion = m.captured(3).left(decimales);
    while (fraccion.endsWith(u'0'))
        fraccion.chop(1);
    QString r = entera;
    if (!fraccion.isEmpty())
        r += u'.' + fraccion;
    if (m.captured(1) == QLatin1String("-") && r != QLatin1String("0"))
        r.prepend(u'-');
    return r;
}

namespace {

void fechaParam(platform::Param &p, TDateTime f)
{
    if (EsFechaVacia(f))
        p.setNull();
    else
        p.setAsDate(FechaAQDate(f));
}

void caracterParam(platform::Param &p, QChar c)
{
    if (c.isNull())
        p.setNull();
    else
        TextoParam(p, QString(c), 1);
}

void parametrosEmpresa(platform::Query &q, const TREmpresa &e)
{
    auto p = [&q](const char *nombre) -> platform::Param & {
        return q.paramByName(QLatin1String(nombre));
    };
    auto importe = [&p](const char *nombre, const QString &valor) {
        p(nombre).setAsDecimal(CortarDecimal(valor, 9));
    };
    EnteroParam(p("entidad"), e.IdEntidad);
    EnteroParam(p("sucursal"), e.IdSucursal);
    TextoParam(p("codigo"), e.Codigo, 10);
    TextoParam(p("nombre"), e.Nombre, 60);
    TextoParam(p("direccion"), e.Direccion, 60);
    TextoParam(p("expreso"), e.Expreso, 80);
    EnteroParam(p("codprov"), e.CodigoProvincia);
    TextoParam(p("provincia"), e.Provincia, 20);
    TextoParam(p("localidad"), e.Localidad, 60);
    TextoParam(p("tel1"), e.Telefono, 20);
    TextoParam(p("tel2"), e.Telefono2, 20);
    TextoParam(p("tel3"), e.Telefono3, 20);
    TextoParam(p("tel4"), e.Telefono4, 20);
    TextoParam(p("cp"), e.CodPostal, 10);
    TextoParam(p("cont1"), e.Contacto, 60);
    TextoParam(p("cont2"), e.Contacto2, 60);
    TextoParam(p("cont3"), e.Contacto3, 60);
    TextoParam(p("cont4"), e.Contacto4, 60);
    importe("comision", e.PorcComisionVenta);
    importe("recargo", e.Recargo);
    EnteroParam(p("lista"), e.Lista);
    EnteroParam(p("listaesp"), e.IdListaEspecial);
    EnteroParam(p("condiva"), e.CodCondIVA);
    EnteroParam(p("condpago"), e.IdCondPago);
    EnteroParam(p("tipodoc"), e.TipoDocumento);
    TextoParam(p("cuit"), e.CUIT, 20);
    EnteroParam(p("cobrador"), e.Id_Cobrador);
    TextoParam(p("codcobrador"), e.Cod_Cobrador, 10);
    TextoParam(p("codcliente"), e.CodigoParaElCliente, 30);
    caracterParam(p("clase"), e.Clase);
    EnteroParam(p("categoria"), e.IdCategoria);
    TextoParam(p("descuento"), e.Descuento, 8);
    p("cuentacc").setAsBoolean(e.CuentaCC);
    caracterParam(p("divisa"), e.Divisa);
    EnteroParam(p("tipoprecio"), e.TipoPrecio);
    EnteroParam(p("vendedor"), e.Id_Vendedor);
    TextoParam(p("codvendedor"), e.CodigoVendedor, 10);
    fechaParam(p("fcreacion"), e.FechaCreacion);
    fechaParam(p("fultoper"), e.FechaUltimaOper);
    fechaParam(p("fcambio"), e.FechaCambioDatos);
    p("mensaje").setAsBoolean(e.TieneMensaje);
    importe("comcobrador", e.ComisionCobrador);
    EnteroParam(p("garante"), e.Id_Garante);
    TextoParam(p("codgarante"), e.Cod_Garante, 10);
    TextoParam(p("rubro"), e.Rubro, 20);
    importe("limite", e.LimiteCtaCte);
    EnteroParam(p("tingbrutos"), e.TIngBrutos);
    TextoParam(p("nroingbrutos"), e.NroIngBrutos, 15);
    TextoParam(p("fax"), e.FAX, 15);
    TextoParam(p("horario"), e.Horario, 30);
    importe("interes", e.Interes);
    EnteroParam(p("transporte"), e.Id_Transporte);
    TextoParam(p("codtransporte"), e.Cod_Transporte, 10);
    importe("sueldo", e.SueldoTransporte);
    TextoParam(p("observaciones"), e.Observaciones, 40);
    TextoParam(p("actividad"), e.Actividad, 30);
    TextoParam(p("ctabancaria"), e.CuentaBancaria, 30);
    TextoParam(p("fantasia"), e.NombreFantasia, 40);
    TextoParam(p("email"), e.EMail, 120);
    TextoParam(p("web"), e.PaginaWeb, 40);
    p("pais").setAsInteger(e.IdPais == 0 ? 200 : e.IdPais);
    TextoParam(p("nompais"), e.Pais, 40);
    EnteroParam(p("estado"), e.Estado);
}

} // namespace

qint64 InsertarFilaEmpresa(platform::Connection *c, const QString &tabla, const TREmpresa &e)
{
    platform::Query q(c);
    q.setSql({ QStringLiteral("INSERT INTO ") + tabla + QStringLiteral("(Id_Entidad, Id_Sucursal,"),
        QStringLiteral("Codigo, Nombre, Direccion,"),
        QStringLiteral("Expreso, CodigoProvincia, Provincia, Localidad,"),
        QStringLiteral("Telefono, Telefono2, Telefono3, Telefono4, CodPostal,"),
        QStringLiteral("Contacto, Contacto2, Contacto3, Contacto4,"),
        QStringLiteral("PorcComisionVenta, Recargo, Lista, Id_ListaEspecial,"),
        QStringLiteral("CodCondIVA, Id_CondicionPago, TipoDocumento,"),
        QStringLiteral("CUIT, Id_Cobrador, Cod_Cobrador,"),
        QStringLiteral("CodigoParaElCliente, Clase, Id_Categoria,"),
        QStringLiteral("Descuento, CuentaCC, Divisa,"),
        QStringLiteral("TipoPrecio, Id_Vendedor, CodigoVendedor,"), QStringLiteral("FechaCreacion,"),
        QStringLiteral("FechaUltimaOper, FechaCambioDatos, TieneMensaje,"),
        QStringLiteral("ComisionCobrador, Id_Garante, Cod_Garante,"),
        QStringLiteral("Rubro, LimiteCtaCte, TIngBrutos, NroIngBrutos,"),
        QStringLiteral("FAX, Horario, Interes, Id_Transporte,"),
        QStringLiteral("Cod_Transporte, SueldoTransporte, Observaciones,"),
        QStringLiteral("Actividad, CuentaBancaria, NombreFantasia,"),
        QStringLiteral("EMail, PaginaWeb, Id_Pais, Pais, Estado)VALUES"),
        QStringLiteral("(:entidad, :sucursal, :codigo, :nombre, :direccion,"),
        QStringLiteral(":expreso, :codprov, :provincia, :localidad,"),
        QStringLiteral(":tel1, :tel2, :tel3, :tel4, :cp,"),
        QStringLiteral(":cont1, :cont2, :cont3, :cont4,"),
        QStringLiteral(":comision, :recargo, :lista, :listaesp,"),
        QStringLiteral(":condiva, :condpago, :tipodoc,"),
        QStringLiteral(":cuit, :cobrador, :codcobrador,"),
        QStringLiteral(":codcliente, :clase, :categoria,"),
        QStringLiteral(":descuento, :cuentacc, :divisa,"),
        QStringLiteral(":tipoprecio, :vendedor, :codvendedor,"), QStringLiteral(":fcreacion,"),
        QStringLiteral(":fultoper, :fcambio, :mensaje,"),
        QStringLiteral(":comcobrador, :garante, :codgarante,"),
        QStringLiteral(":rubro, :limite, :tingbrutos, :nroingbrutos,"),
        QStringLiteral(":fax, :horario, :interes, :transporte,"),
        QStringLiteral(":codtransporte, :sueldo, :observaciones,"),
        QStringLiteral(":actividad, :ctabancaria, :fantasia,"),
        QStringLiteral(":email, :web, :pais, :nompais, :estado);") });
    parametrosEmpresa(q, e);
    q.execSql();
    // The id of this connection's own insert: another workstation's row may be newer.
    q.setSql({ QStringLiteral("SELECT LAST_INSERT_ID()AS Result;") });
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

} // namespace detail

bool InsertarEmpresa(TREmpresa &e)
{
    if (!DtModConectado())
        return false;
    if (e.IdPais == 0)
        e.IdPais = 200;
    const qint64 id = detail::InsertarFilaEmpresa(DtMod->MyConnection, TablaEmpresas(), e);
    return id != 0 && CargarEmpresa(EmpOrdXId, id, e);
}

bool ActualizarEmpresa(const TREmpresa &e)
{
    if (e.IdEmpresa == 0 || !DtModConectado())
        return false;
    // Entity, branch, creation and last-operation dates belong to other routines.
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ") + TablaEmpresas() + QStringLiteral(" SET"),
        QStringLiteral("Codigo = :codigo, Nombre = :nombre, Direccion = :direccion, Expreso = :expreso,"),
        QStringLiteral("CodigoProvincia = :codprov, Provincia = :provincia, Localidad = :localidad,"),
        QStringLiteral("Telefono = :tel1, Telefono2 = :tel2, Telefono3 = :tel3, Telefono4 = :tel4, CodPostal = :cp,"),
        QStringLiteral("Contacto = :cont1, Contacto2 = :cont2, Contacto3 = :cont3, Contacto4 = :cont4,"),
        QStringLiteral("PorcComisionVenta = :comision, Recargo = :recargo, Lista = :lista, Id_ListaEspecial = :listaesp,"),
        QStringLiteral("CodCondIVA = :condiva, Id_CondicionPago = :condpago, TipoDocumento = :tipodoc,"),
        QStringLiteral("CUIT = :cuit, Id_Cobrador = :cobrador, Cod_Cobrador = :codcobrador,"),
        QStringLiteral("CodigoParaElCliente = :codcliente, Clase = :clase, Id_Categoria = :categoria,"),
        QStringLiteral("Descuento = :descuento, CuentaCC = :cuentacc, Divisa = :divisa,"),
        QStringLiteral("TipoPrecio = :tipoprecio, Id_Vendedor = :vendedor, CodigoVendedor = :codvendedor,"),
        QStringLiteral("FechaCambioDatos = :fcambio, TieneMensaje = :mensaje,"),
        QStringLiteral("ComisionCobrador = :comcobrador, Id_Garante = :garante, Cod_Garante = :codgarante,"),
        QStringLiteral("Rubro = :rubro, LimiteCtaCte = :limite, TIngBrutos = :tingbrutos, NroIngBrutos = :nroingbrutos,"),
        QStringLiteral("FAX = :fax, Horario = :horario, Interes = :interes, Id_Transporte = :transporte,"),
        QStringLiteral("Cod_Transporte = :codtransporte, SueldoTransporte = :sueldo, Observaciones = :observaciones,"),
        QStringLiteral("Actividad = :actividad, CuentaBancaria = :ctabancaria, NombreFantasia = :fantasia,"),
        QStringLiteral("EMail = :email, PaginaWeb = :web, Id_Pais = :pais, Pais = :nompais, Estado = :estado"),
        QStringLiteral("WHERE (Id_Empresa = :id)") });
    detail::parametrosEmpresa(*q, e);
    q->paramByName(QStringLiteral("id")).setAsInteger(e.IdEmpresa);
    q->execSql();
    return true;
}

void ActualizarFechaUltimaOperEmpresa(qint64 idEmpresa, TDateTime fecha)
{
    if (!DtModConectado())
        return;
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ") + TablaEmpresas(),
        QStringLiteral("  SET FechaUltimaOper:= :fecha"), QStringLiteral("WHERE (Id_Empresa = :id) AND"),
        QStringLiteral("      ((:fecha > FechaUltimaOper) OR (FechaUltimaOper IS NULL));") });
    detail::fechaParam(q->paramByName(QStringLiteral("fecha")), fecha);
    q->paramByName(QStringLiteral("id")).setAsInteger(idEmpresa);
    q->execSql();
}

void ActualizarFechaCambioDatosEmpresa(qint64 idEmpresa, TDateTime fecha)
{
    if (idEmpresa == 0 || !DtModConectado())
        return;
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ") + TablaEmpresas(),
        QStringLiteral("  SET FechaCambioDatos:= :fecha"), QStringLiteral("WHERE (Id_Empresa = :id);") });
    detail::fechaParam(q->paramByName(QStringLiteral("fecha")), fecha);
    q->paramByName(QStringLiteral("id")).setAsInteger(idEmpresa);
    q->execSql();
}

void ActualizarCategoriaEmpresa(qint64 idEmpresa, qint64 idCategoria)
{
    if (idEmpresa == 0 || idCategoria == 0 || !DtModConectado())
        return;
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ") + TablaEmpresas(),
        QStringLiteral("  SET Id_Categoria:= :cat"), QStringLiteral("WHERE (Id_Empresa = :id)") });
    q->paramByName(QStringLiteral("cat")).setAsInteger(idCategoria);
    q->paramByName(QStringLiteral("id")).setAsInteger(idEmpresa);
    q->execSql();
}

bool CrearLugarEntregaDomicilioFiscal(qint64 idEmpresa)
{
    if (idEmpresa == 0)
        return true;
    return EjecutarDtMod(
        { QStringLiteral("INSERT INTO Empresas_LugaresEntrega(Id_Empresa, Codigo, Descripcion, "
                         "Id_Pais, Pais, CodigoProvincia, Provincia, Localidad, CodPostal, "
                         "Direccion, Expreso, Telefonos, Contacto, Id_Transporte)"),
            QStringLiteral("SELECT Id_Empresa, 'DF', 'Domicilio Fiscal', Id_Pais, Pais, "
                           "CodigoProvincia, Provincia, Localidad, CodPostal, Direccion, Expreso, "
                           "Telefono, Contacto, Id_Transporte"),
            QStringLiteral("FROM Empresas"), QStringLiteral("WHERE (Id_Empresa = :id);") },
        [idEmpresa](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(idEmpresa); });
}

void CrearCategoriaEmpresaInicial()
{
    if (!DtModConectado())
        return;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(Id_Categoria)AS Result"),
        QStringLiteral("FROM Empresas_Categorias"), QStringLiteral("WHERE ") + filtroUsuario(0x21, {}) });
    q->open();
    if (!q->isEmpty() && q->field(0).asInteger() > 0)
        return;
    auto ins = ConsultaDtMod({ QStringLiteral(
        "INSERT INTO Empresas_Categorias(Id_Entidad, Categoria)VALUES(:entidad, 'Sin Categoría');") });
    ins->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    ins->execSql();
}

qint64 GetIdCategoriaEmpresaDefecto()
{
    if (!DtModConectado())
        return 0;
    auto leer = [] {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Categoria AS Result"),
            QStringLiteral("FROM Empresas_Categorias"),
            QStringLiteral("ORDER BY Id_Categoria ASC LIMIT 1;") });
        q->open();
        return q->isEmpty() ? qint64(0) : q->field(0).asInteger();
    };
    qint64 id = leer();
    // Once, not "while": a category the user cannot see must not make this loop for ever.
    if (id == 0) {
        CrearCategoriaEmpresaInicial();
        id = leer();
    }
    return id;
}
