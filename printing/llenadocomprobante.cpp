/*
 * Turns the voucher held by the print data module into the named variables that a layout prints.
 * CargarVariablesComprobante empties the variable store, stops if there is no voucher row, and
 * then runs one routine per block, from the issuer to the transport. The blocks read the current
 * rows of shared datasets, chiefly the one behind calc(), so the data module must be created and
 * its query opened beforehand. The header block also sets the global mark ComprobanteSinAutorizar,
 * which decides whether authorisation data is filled in. Amounts go through SetImporteVariable,
 * the other values mostly through set.
 */
#include "printing/llenadocomprobante.h"

#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzfechas.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "platform/db/table.h"
#include "printing/codigobarras.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/variablesformulario.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/registroscomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QDateTime>

namespace {

void set(const char *nombre, const QVariant &valor, quint8 decimales = 2)
{
    SetVariableFormulario(QString::fromLatin1(nombre), 0, valor, decimales);
}

// The value of a column of the current row of one of the main data module's tables; empty
// without a row or without that column.
QString columnaActual(platform::Dataset *t, const char *columna)
{
    // A null table, a closed one, one without rows and an unknown column all end in an empty text,
    // so callers need no checks of their own.
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    platform::Field *f = t->findField(QString::fromLatin1(columna));
    return f ? f->asString() : QString();
}

// Dereferences the data module without a test. CargarVariablesComprobante checks it first; code
// that calls one of the blocks using this directly must have done the same.
platform::Dataset &calc()
{
    return *DtModComprobantesImpGral->MyQCompCalc;
}

// A date as the variable takes it: an empty text for no date.
QVariant fechaVariable(TDateTime fecha)
{
    // An invalid date becomes an empty text, so the variable is still set, but to nothing.
    const QDate d = FechaAQDate(fecha);
    return d.isValid() ? QVariant(d) : QVariant(QString());
}

QString dosDigitos(int n)
{
    return RellenarIzquierda(QString::number(n), 2, QLatin1Char('0'));
}

// Interleaved 2 of 5 text of the digits, with a check digit exactly when their count is odd.
QString barras(const QString &digitos)
{
    // Interleaved 2 of 5 encodes digits in pairs, so the total must be even: an id padded to 10
    // digits goes as it is, while 5 digits get a check digit and become 6.
    return CodificarI2de5(digitos, digitos.size() % 2 == 1);
}

} // namespace

// The settings are held between 0 and 9 before they are narrowed to quint8: 12 becomes 9 and -1
// becomes 0, where a plain cast would turn -1 into 255. Importes is not read from a setting here
// and keeps the default of its type.
TDecimalesComprobante GetDecimalesComprobante()
{
    TDecimalesComprobante d;
    d.Precios = quint8(qBound(0, GetDecimalesPrecios(), 9));
    d.Unidades = quint8(qBound(0, GetDecimalesUnidades(), 9));
    d.Piezas = quint8(qBound(0, GetDecimalesPiezas(), 9));
    return d;
}

// Extra decimals are cut, not rounded: with 2 decimals, 12.349 is stored as 12.34. The value is
// handed over as text together with its number of decimals.
void SetImporteVariable(
    const QString &nombre, quint8 renglon, const TImporte &valor, quint8 decimales)
{
    SetVariableFormulario(
        nombre, renglon, importes::TruncarDecimales(decimales, valor).toString(), decimales);
}

// Only a blank name combined with condition 1 is replaced. A blank name under another condition
// stays blank, and a given name is kept whatever the condition.
QString NombreClienteImpreso(const QString &nombre, quint8 condIVA)
{
    return nombre.trimmed().isEmpty() && condIVA == 1 ? QStringLiteral("Consumidor Final") : nombre;
}

// "Ana" with code "C01" gives "Ana (C01)". The replacement name is applied first, so a blank name
// under condition 1 gives "Consumidor Final (C01)"; a blank code adds no brackets.
QString CodYNomClienteImpreso(const QString &nombre, const QString &codigo, quint8 condIVA)
{
    const QString n = NombreClienteImpreso(nombre, condIVA);
    if (codigo.trimmed().isEmpty())
        return n;
    return n + QStringLiteral(" (") + codigo + QStringLiteral(")");
}

QString NroDocumentoClienteImpreso(const QString &documento, qint64 tipoDocumento)
{
    const QString digitos = SoloNumeros(documento);
    // True when each digit is a zero, and also when there are no digits at all, since both counts
    // are then 0. So "00-000" and an empty document both print nothing.
    if (digitos.count(QLatin1Char('0')) == digitos.size())
        return {};
    // Document type 96 prints its bare digits, "12.345.678" as "12345678"; other types get the
    // CUIT format, built from the original text.
    return tipoDocumento == 96 ? digitos : FormatearCUIT(documento);
}

// Numbers the lines from 1: a two-line note sets NotaComprobante1 and NotaComprobante2. Higher
// numbers are not blanked here, so lines of an earlier, longer text go away only because the store
// is cleared before each fill.
void SetLineasVariable(const QString &raiz, const QString &texto)
{
    const QStringList lineas = PartirLineas(texto);
    for (int i = 0; i < lineas.size(); ++i)
        SetVariableFormulario(raiz + QString::number(i + 1), 0, lineas.at(i));
}

void CargarVariablesComprobante()
{
    const TDecimalesComprobante d = GetDecimalesComprobante();
    // Clearing comes before the test for a voucher, so that without a row the store is left empty
    // instead of keeping the previous voucher's values.
    LimpiarVariablesFormulario();
    if (!DtModComprobantesImpGral || calc().isEmpty())
        return;
    LlenarVariablesEmisor();
    LlenarVariablesCabecera(d);
    LlenarVariablesDivisas(d);
    LlenarVariablesCliente(d);
    LlenarVariablesRenglones(d);
    LlenarVariablesTotales(d);
    LlenarVariablesPercepciones(d);
    LlenarVariablesTransporte(d);
}

// An invalid date sets none of these variables, not even to empty. Day and month are padded: 5
// March 2024 gives "05", "03" and "2024".
void LlenarVariablesFecha(TDateTime fecha)
{
    const QDate d = FechaAQDate(fecha);
    if (!d.isValid())
        return;
    set("FechaComprobante", d);
    set("FechaComprobanteDia", dosDigitos(d.day()));
    set("FechaComprobanteMes", dosDigitos(d.month()));
    set("FechaComprobanteAno", QString::number(d.year()));
    set("FechaEnLetras", FechaEnLetras(fecha));
}

void LlenarVariablesEmisor()
{
    platform::Dataset *ent = DtMod ? DtMod->MyTEntidades : nullptr;
    platform::Dataset *suc = DtMod ? DtMod->MyTSucursales : nullptr;
    // Two short readers: e takes a column from the entity's row and s from the branch's. Legal
    // data such as name and tax numbers comes from the first, address and telephone from the
    // second.
    const auto e = [&](const char *c) { return columnaActual(ent, c); };
    const auto s = [&](const char *c) { return columnaActual(suc, c); };
    set("NombreEmisor", e("RazonSocial"));
    set("NombreFantasiaEmisor", e("NombreFantasia"));
    set("DireccionEmisor", s("Direccion"));
    set("TelefonoEmisor", s("Telefono"));
    set("LocalidadEmisor", s("Localidad"));
    set("CodPostalEmisor", QStringLiteral("(") + s("CodPostal") + QStringLiteral(")"));
    set("DomicilioCompletoEmisor",
        ArmarDomicilioCompleto(s("Direccion"), s("Localidad"),
            GetNombreProvincia(s("CodigoProvincia").toInt()), QString(), s("CodPostal")));
    set("FaxEmisor", s("Fax"));
    set("WebEmisor", e("Web"));
    set("CuitEmisor", FormatearCUIT(e("NroCUIT")));
    set("CondicionIVAEmisor", GetNombreCondicionIVA(quint8(e("CodCondIVA").toInt())));
    set("NroIngBrutosEmisor", e("NroIBrut"));
    set("NroImpInternosEmisor", e("NroImpInt"));
    set("NroJubilacionEmisor", e("NroJubilacion"));
    set("LineaEspecialEmisor", s("LineaEspecial1"));
    // Read from the field itself and not through columnaActual, to keep it a date instead of text.
    // A missing row, a missing column or a null leaves it invalid, and the variable is then set to
    // empty.
    QDate inicio;
    if (ent && ent->isActive() && !ent->isEmpty())
        if (platform::Field *f = ent->findField(QStringLiteral("FechaInicAct")); f && !f->isNull())
            inicio = f->asDate();
    set("FechaInicActividades", inicio.isValid() ? QVariant(inicio) : QVariant(QString()));
    // Neither row carries a mail address: the entity's default mail account sends its mail.
    QString mail;
    if (DtMod) {
        TRCuentaMail cuenta;
        // An id of 0 means no default account, and the load is not tried. In that case, or when
        // the load fails, the mail variable is set to an empty text.
        if (const qint64 id = GetIdCuentaMailDefault(); id != 0 && CargarCuentaMail(id, cuenta))
            mail = cuenta.CuentaMail;
    }
    set("MailEmisor", mail);
}

void LlenarVariablesCabecera(const TDecimalesComprobante &)
{
    const platform::Dataset &c = calc();
    const auto tipo = quint8(EnteroCampo(c, "Tipo"));
    const qint64 id = EnteroCampo(c, "Id_Comp");
    const int tipoAFIP = GetTipoAFIPComprobante(tipo);

    // A zero letter means the type has none; it is turned into an empty text so that no null
    // character reaches the variable.
    const char letra = GetLetraTipoComprobanteDef(tipo, 0);
    set("ModeloComprobante", letra ? QString(QLatin1Char(letra)) : QString());
    set("CodBarrasIdComp", barras(RellenarIzquierda(QString::number(id), 10, QLatin1Char('0'))));
    set("TipoComprobante", QStringLiteral("Cod.") + dosDigitos(tipoAFIP));

    const platform::Field &fh = c.fieldByName(QStringLiteral("FECHA_y_Hora"));
    const QDateTime fechaHora = fh.isNull() ? QDateTime() : fh.asDateTime();
    // With a null or invalid moment, the date and time variables stay unset, as the store was left
    // after clearing.
    if (fechaHora.isValid()) {
        LlenarVariablesFecha(QDateTimeAFecha(fechaHora));
        set("HoraComprobante", fechaHora.time());
    }
    set("FechaVtoComprobante", fechaVariable(FechaCampo(c, "VENCE")));
    set("FechaMaxEntrega", fechaVariable(FechaCampo(c, "FechaEntregaMax")));

    // An electronic voucher the agency has not authorised prints no code, due date or bar code,
    // whatever its row holds, and is marked as not authorised; nor the number its draft showed,
    // which the agency may not give it: the placeholder it is stored with.
    const auto flag = [&](const char *columna) {
        // A missing or null column reads as false. For Autorizado this leans to the strict side:
        // an electronic voucher counts as authorised only when its row says so.
        const platform::Field *f = c.findField(QString::fromLatin1(columna));
        return f && !f->isNull() && f->asBoolean();
    };
    // Assigned on every header fill, so the mark of the previous voucher does not carry over. EsFE
    // true with Autorizado null gives true; a voucher that is neither EsFE nor EsFEx gives false
    // whatever Autorizado holds.
    ComprobanteSinAutorizar = (flag("EsFE") || flag("EsFEx")) && !flag("Autorizado");
    const QString nombre = GetNombreComprobante(tipo);
    const QString numero
        = ComprobanteSinAutorizar ? QStringLiteral("Sin Autorizar") : TextoCampo(c, "Numero");
    // Built from the substituted number, so the placeholder reaches all the number variables that
    // follow. NroComprobante is padded only up to 8 characters: "123" becomes "00000123", while
    // "Sin Autorizar", with 13, is left as it is.
    const QString nroLegal = FormatearNroLegal(TextoCampo(c, "NroPtoVta"), numero);
    set("NombreComprobante", nombre);
    set("NroComprobante",
        numero.size() > 8 ? numero : RellenarIzquierda(numero, 8, QLatin1Char('0')));
    set("NroCompYNroPtoVta", nroLegal);
    set("NombreYNroCompleto", nombre + QLatin1Char(' ') + nroLegal);
    set("CodigoVendedor", TextoCampo(c, "CodigoVendedor"));
    // No seller is stored as 0; the look-up is skipped and the variable set to empty.
    const qint64 idVendedor = EnteroCampo(c, "Id_Vendedor");
    set("CodigoNombreVendedor", idVendedor != 0 ? GetCodigoNombreEmpresa(idVendedor) : QString());
    set("ConceptoComprobante", TextoCampo(c, "CONCEPTO"));
    SetLineasVariable(QStringLiteral("CondiciondePago"), TextoCampo(c, "CondPago"));
    // These are the numbered variables that FormularioUsaNotaComprobante looks for in the loaded
    // layout.
    SetLineasVariable(QStringLiteral("NotaComprobante"), TextoCampo(c, "Nota"));
    set("NroRemito", TextoCampo(c, "NroRemito"));
    set("NroPresup", TextoCampo(c, "NroPresup"));
    set("NroPedido", TextoCampo(c, "NroPedido"));
    set("NroOrdenCompra", TextoCampo(c, "NroOCompra"));
    set("BultosDelComprobante", QString::number(EnteroCampo(c, "CantBultos")));

    // (the not-authorised mark is set above, with the number)
    if (!ComprobanteSinAutorizar) {
        // The code, its due date and both forms of the bar code number are set only inside this
        // branch. For an unauthorised voucher they are not blanked but left unset, which relies on
        // the store having been cleared first.
        const QString cae = TextoCampo(c, "CAIE");
        set("CAIE", cae);
        set("CAIEVto", fechaVariable(FechaCampo(c, "CAIEVto")));
        const platform::Field &vto = c.fieldByName(QStringLiteral("CAIEVto"));
        // The number is built only for a complete authorisation (the routine answers empty
        // otherwise).
        const QString nroTributel
            = CodigoBarrasFE(columnaActual(DtMod ? DtMod->MyTEntidades : nullptr, "NroCUIT"),
                tipoAFIP, int(ExtraerEntero64(TextoCampo(c, "NroPtoVta"))), cae,
                vto.isNull() ? QDate() : vto.asDate());
        set("CodNroTributel", nroTributel);
        set("CodBarrasAFIP", nroTributel.isEmpty() ? QString() : barras(nroTributel));
    }

    // Export data lives in a dataset of its own; without a row there, the two variables stay
    // unset.
    const platform::Dataset &exp = *DtModComprobantesImpGral->MyQCompCalcExpImp;
    if (!exp.isEmpty()) {
        set("IncoTerms", TextoCampo(exp, "IncoTerms"));
        set("DestinoComprobante", GetNombrePais(int(EnteroCampo(exp, "Id_DestinoCmp"))));
    }
    set("UsuarioComprobante", GetUsuarioComprobante(qint32(id)));
}

void LlenarVariablesDivisas(const TDecimalesComprobante &d)
{
    const platform::Dataset &c = calc();
    set("NombreSegundaDivisa", TextoCampo(c, "NombreDivisaEq"));
    set("AbrevSegundaDivisa", TextoCampo(c, "AbrevDivisaEq"));
    // The rate divides the total below, so a zero rate has to give a zero equivalent instead of a
    // division. A total of 1000 at a rate of 30, with 2 decimals, gives 33.33. Rates themselves
    // are shown with 4 decimals.
    const TImporte cotizacion = ImporteCampo(c, "CotizacionDivisaEQ");
    SetImporteVariable(QStringLiteral("ValorSegundaDivisa "), 0, cotizacion, 4);
    SetImporteVariable(QStringLiteral("TotalEquivSegundaDivisa"), 0,
        cotizacion.EsCero()
            ? TImporte()
            : ImporteCampo(c, "TotalFinal").Entre(cotizacion, TModoRedondeo::Truncar),
        d.Importes);
    set("NombreDivisaFacturacion", TextoCampo(c, "NombreDivisaComp"));
    set("AbrevDivisaFacturacion", TextoCampo(c, "AbrevDivisaComp"));
    SetImporteVariable(QStringLiteral("ValorMonedaFacturacion"), 0,
        ImporteCampo(c, "CotizacionDivisaComprobante"), 4);
}

void LlenarVariablesCliente(const TDecimalesComprobante &d)
{
    const platform::Dataset &c = calc();
    // Two sources feed this block: the voucher's row gives name, address and tax data, while the
    // company record supplies the trade name, fax, mail, web page and trade. Without a company id
    // the record stays at its defaults and the voucher's own data is still printed.
    TREmpresa r;
    if (const qint64 id = EnteroCampo(c, "Id_Empresa"); id != 0)
        CargarEmpresa(EmpOrdXId, id, r);
    const auto cond = quint8(EnteroCampo(c, "CodCondIVA"));
    const QString nombre = NombreClienteImpreso(TextoCampo(c, "EmpresaNombre"), cond);
    const QString codigo = TextoCampo(c, "CodEmpresa");
    const QString direccion = TextoCampo(c, "DIRECCION");
    const QString localidad = TextoCampo(c, "Localidad");
    const QString provincia = TextoCampo(c, "PROVINCIA");
    const QString cp = TextoCampo(c, "CODPOSTAL");
    set("CodigoCliente", codigo);
    set("NombreCliente", AjustarTextoEnLineas(60, nombre));
    set("NombreFantasiaCliente", r.NombreFantasia);
    set("CodYNomCliente", CodYNomClienteImpreso(nombre, codigo, cond));
    set("DireccionCliente", ArmarDomicilioCompleto(direccion, {}, {}, {}, cp));
    set("LocalidadCliente", localidad);
    set("ProvinciaCliente", provincia);
    set("LocalidadProvinciaCliente", ArmarDomicilioCompleto({}, localidad, provincia, {}, cp));
    set("DomicilioCompletoCliente",
        ArmarDomicilioCompleto(
            direccion, localidad, provincia, GetNombrePais(int(EnteroCampo(c, "Id_Pais"))), cp));
    set("TelefonoCliente", TextoCampo(c, "TELEFONO"));
    set("FaxCliente", r.FAX);
    set("CodPostalCliente", cp);
    set("NroCUITCliente",
        NroDocumentoClienteImpreso(TextoCampo(c, "CUIT"), EnteroCampo(c, "TipoDocEmpresa")));
    set("CondIVACliente", GetNombreCondicionIVA(cond));
    set("CodCondIVACliente", QString::number(cond));
    // Fills the tick boxes of a preprinted form: the box whose code equals the customer's
    // condition gets an X and the others an empty text. Condition 4 marks only CondIVACliExentoX;
    // a condition other than 1, 2, 4 or 7 marks none.
    const auto marca
        = [cond](quint8 codigo) { return cond == codigo ? QStringLiteral("X") : QString(); };
    set("CondIVACliCFinalX", marca(1));
    set("CondIVACliRespInscX", marca(2));
    set("CondIVACliMonoX", marca(7));
    set("CondIVACliExentoX", marca(4));
    set("ExpresoCliente", TextoCampo(c, "Expreso"));
    set("CodProveedorCliente", TextoCampo(c, "CodigoProveedorParaElCliente"));
    set("ContactoCliente", TextoCampo(c, "CONTACTO"));
    set("EMailCliente", r.EMail);
    set("WebCliente", r.PaginaWeb);
    set("ObservacionesCliente", TextoCampo(c, "Observaciones"));
    const qint64 idEmpresa = EnteroCampo(c, "Id_Empresa");
    // The auxiliary fields are looked up by company id, so without one both variables remain unset
    // instead of empty.
    if (idEmpresa != 0) {
        set("CoberturaMedicaCliente",
            GetCampoEmpresaAux(idEmpresa, QStringLiteral("CoberturaMedica")));
        set("CoberturaMedicaNroAfiliadoCliente",
            GetCampoEmpresaAux(idEmpresa, QStringLiteral("NroAfiliadoCobMedica")));
    }
    SetImporteVariable(
        QStringLiteral("SaldoCtaCteCliente"), 0, ImporteCampo(c, "Saldo_CtaCte"), d.Importes);
    set("RubroCliente", r.Rubro);
}

void LlenarVariablesTransporte(const TDecimalesComprobante &)
{
    const platform::Dataset &c = calc();
    TREmpresa t;
    // Without a transport the record keeps its defaults. The condition's name is then guarded by
    // IdEmpresa further down, so that a default code is not printed as if it were a real
    // condition. The delivery place does not depend on this record: it is put together from the
    // voucher's own row.
    if (const qint64 id = EnteroCampo(c, "Id_Transporte"); id != 0)
        CargarEmpresa(EmpOrdXId, id, t);
    set("CodigoTransporte", t.Codigo);
    set("NombreTransporte", t.Nombre);
    set("DirecionTransporte", t.Direccion);
    set("LocalidaTransporte", t.Localidad);
    set("ProvinciaTransporte", t.Provincia);
    set("TelefonoTransporte", t.Telefono);
    set("CodPostalTransporte", t.CodPostal);
    set("NroCUITTransporte", t.CUIT);
    set("CondIVATransporte", t.IdEmpresa != 0 ? GetNombreCondicionIVA(t.CodCondIVA) : QString());
    set("LugarDeEntrega",
        ArmarDomicilioCompleto(TextoCampo(c, "DireccionEntrega"), TextoCampo(c, "LocalidadEntrega"),
            TextoCampo(c, "ProvinciaEntrega"), GetNombrePais(int(EnteroCampo(c, "Id_PaisEntrega"))),
            {}));
}
