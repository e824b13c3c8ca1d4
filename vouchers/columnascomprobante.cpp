/*
 * Moves a voucher record to and from rows of Facturas one column at a time, guided by a constant
 * table that ties each column name to a field pointer and an SQL form. A caller walks the table or
 * looks up one entry, then passes it to LeerColumna to fill the field from a result, or to
 * EnlazarColumna to bind the field as a parameter. Both branch on the C++ type of the field and
 * consult the form only where one type serves several forms, as double does for dates and times.
 * Nothing here changes after start-up, so calls need no particular order.
 */
#include "vouchers/columnascomprobante.h"

#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace detail {

namespace {

using F = TFormaColumna;
using R = TRComprobante;

// The pointer's C++ type picks the branch that reads or binds the column, so form and field must
// agree: Fecha and Hora need a double, Cotizacion a TImporte. A text row also needs its length,
// because the default of 0 would make LeerColumna cut every value to nothing.
const TColumnaComprobante kColumnas[] = {
    { "Id_Comprobante", F::Entero, &R::IdComprobante },
    { "Id_Entidad", F::Entero, &R::IdEntidad },
    { "Id_Sucursal", F::Entero, &R::IdSucursal },
    { "Id_PtoVta", F::Entero, &R::IdPtoVta },
    { "TipoComprobante", F::Entero, &R::TipoComprobante },
    { "NroPtoVta", F::Texto, &R::NroPtoVta, 4 },
    { "NroComprobante", F::Texto, &R::NroComprobante, 20 },
    { "Fecha", F::Fecha, &R::Fecha },
    { "Vence", F::Fecha, &R::Vence },
    { "Vence2", F::Fecha, &R::Vence2 },
    { "Id_Vendedor", F::Entero, &R::IdVendedor },
    { "CodigoVendedor", F::Texto, &R::CodigoVendedor, 10 },
    { "Id_Empresa", F::Entero, &R::IdEmpresa },
    { "CodigoEmpresa", F::Texto, &R::CodigoEmpresa, 10 },
    { "NombreEmpresa", F::Texto, &R::NombreEmpresa, 40 },
    { "CodCondIva", F::Entero, &R::CodCondIva },
    { "Id_CondicionPago", F::Entero, &R::IdCondPago },
    { "TipoDocumento", F::Entero, &R::TipoDoc },
    { "NroCUIT", F::Texto, &R::NroCUIT, 20 },
    { "FechaPago", F::Fecha, &R::FechaPago },
    { "FechaLibroIVA", F::Fecha, &R::FechaLibroIVA },
    { "SubTotal", F::Importe, &R::SubTotal },
    { "IVA", F::Importe, &R::IVA },
    { "Total", F::Importe, &R::Total },
    { "TotalVto", F::Importe, &R::TotalVto },
    { "Total2Vto", F::Importe, &R::Total2Vto },
    { "Saldo", F::Importe, &R::Saldo },
    { "SaldoCtaCte", F::Importe, &R::SaldoCtaCte },
    { "PorcComisionVendedor", F::Importe, &R::PorcComisionVendedor },
    { "ImporteComisionVendedor", F::Importe, &R::ImporteComisionVendedor },
    { "PorTipoComprobante", F::Entero, &R::PorTipoComprobante },
    { "PorNroComprobante", F::Texto, &R::PorNroComprobante, 10 },
    { "CodigoProvincia", F::Entero, &R::CodigoProvincia },
    { "Id_Emisor", F::Entero, &R::IdEmisor },
    { "CodigoEmisor", F::TextoVacio, &R::CodigoEmisor, 10 },
    { "NetoGravado", F::Importe, &R::NetoGravado },
    { "NetoNoGravado", F::Importe, &R::NetoNoGravado },
    { "Divisa", F::Caracter, &R::Divisa, 1 },
    { "Id_Garante", F::Entero, &R::IdGarante },
    { "CodigoGarante", F::Texto, &R::CodigoGarante, 10 },
    { "DireccionEmpresa", F::Texto, &R::DireccionEmpresa, 40 },
    { "LocalidadEmpresa", F::Texto, &R::LocalidadEmpresa, 20 },
    { "ProvinciaEmpresa", F::Texto, &R::ProvinciaEmpresa, 20 },
    { "NroCompHasta", F::Texto, &R::NroCompHasta, 10 },
    { "Descuentos", F::Texto, &R::Descuentos, 10 },
    { "Id_CodigoEntregado", F::Entero, &R::IdCodigoEntregado },
    { "CodigoEntregado", F::Texto, &R::CodigoEntregado, 10 },
    { "NombreEntregado", F::Texto, &R::NombreEntregado, 40 },
    { "Id_CodigoRecibido", F::Entero, &R::IdCodigoRecibido },
    { "CodigoRecibido", F::Texto, &R::CodigoRecibido, 10 },
    { "NombreRecibido", F::Texto, &R::NombreRecibido, 40 },
    { "FechaRecibido", F::Fecha, &R::FechaRecibido },
    { "Concepto", F::Texto, &R::Concepto, 80 },
    { "Responsable", F::Texto, &R::Responsable, 20 },
    { "Hora", F::Hora, &R::Hora },
    { "PaisEmpresa", F::Texto, &R::PaisEmpresa, 20 },
    { "CostoGravadoTotal", F::Importe, &R::CostoGravadoTotal },
    { "CostoNoGravadoTotal", F::Importe, &R::CostoNoGravadoTotal },
    { "CotizacionDivisa", F::Cotizacion, &R::CotizacionDivisa },
    { "TotalCierreTarjetas", F::Importe, &R::TotalCierreTarjetas },
    { "TotalCierreContado", F::Importe, &R::TotalCierreContado },
    { "TotalCierreDivisa", F::Importe, &R::TotalCierreDivisa },
    { "TotalCierreCheques", F::Importe, &R::TotalCierreCheques },
    { "ImpRetPercImpInternos", F::Importe, &R::ImpRetPercImpInternos },
    { "ImpRetPercunitaria", F::Importe, &R::ImpRetPercUnitaria },
    { "ImpRetPercIngBrutos", F::Importe, &R::ImpRetPercIngBrutos },
    { "ImpRetPercGanancias", F::Importe, &R::ImpRetPercGanancias },
    { "ImpRetPercIVA", F::Importe, &R::ImpRetPercIVA },
    { "TotalOtrosTributos", F::Importe, &R::TotalOtrosTributos },
    { "AfectoStock", F::Flag, &R::AfectoStock },
    { "CAIE", F::Texto, &R::CAIE, 20 },
    { "CAIEVto", F::Fecha, &R::CAIEVto },
    { "Estado", F::Entero, &R::Estado },
    { "Usuario", F::Texto, &R::Usuario, 20 },
};

// A quoted literal of the date helpers bound as its text; their "NULL" as NULL.
void enlazarLiteral(platform::Param &p, const QString &literal)
{
    // NULL comes without quotes and has to be tested first, or the cut below would bind it as
    // "UL". A date literal such as '2024-03-05' has 12 characters with its quotes; mid(1, 10)
    // leaves the bare date, since a bound value must not carry its own quotes.
    if (literal == QLatin1String("NULL"))
        p.setNull();
    else
        p.setAsString(literal.mid(1, literal.size() - 2));
}

} // namespace

std::span<const TColumnaComprobante> ColumnasComprobante()
{
    // The span views the static array, so it stays valid for the whole run and may be kept.
    return kColumnas;
}

const TColumnaComprobante &ColumnaComprobante(const char *columna)
{
    // A linear search with an exact comparison, case included: "IVA" finds its row, "iva" ends in
    // the exception. The reference returned points into the static array and does not expire.
    for (const TColumnaComprobante &c : kColumnas)
        if (std::strcmp(c.columna, columna) == 0)
            return c;
    throw std::logic_error(std::string("Facturas no tiene la columna ") + columna);
}

void LeerColumna(const TColumnaComprobante &c, const platform::Field &f, TRComprobante &comp)
{
    // std::visit calls the lambda with the member pointer the row holds, and the lambda is
    // compiled once for each field type. if constexpr drops the branches that do not fit, which
    // would not compile for the other types.
    std::visit(
        [&](auto miembro) {
            using T = std::remove_reference_t<decltype(comp.*miembro)>;
            T &campo = comp.*miembro;
            if constexpr (std::is_same_v<T, QString>) {
                // The text is only cut here; trimming belongs to the binding side.
                campo = f.asString().left(c.largo);
            } else if constexpr (std::is_same_v<T, char>) {
                // A blank column gives character 0, which EnlazarColumna turns back into NULL. The
                // empty test must come before at(0), which needs at least one character.
                const QString t = f.asString().trimmed();
                campo = t.isEmpty() ? char(0) : t.at(0).toLatin1();
            } else if constexpr (std::is_same_v<T, bool>) {
                campo = f.asBoolean();
            } else if constexpr (std::is_same_v<T, TImporte>) {
                campo = ImporteCampo(f);
            } else if constexpr (std::is_same_v<T, double>) {
                // Dates and times are both doubles, so only the form tells them apart. A date
                // column may arrive as DATE or DATETIME; the type of the value decides the
                // conversion, and a DATETIME taken through asDate would lose its time.
                if (c.forma == TFormaColumna::Fecha)
                    campo = f.isNull() ? 0
                        : f.value().typeId() == QMetaType::QDateTime
                        ? QDateTimeAFecha(f.asDateTime())
                        : QDateAFecha(f.asDate());
                else
                    campo = f.isNull() ? 0 : QTimeAFecha(f.asTime());
            } else {
                // 64-bit ids of the table go into the record's narrower fields as they stand.
                campo = T(f.asInteger());
            }
        },
        c.campo);
}

void EnlazarColumna(const TColumnaComprobante &c, const TRComprobante &comp, platform::Param &p)
{
    std::visit(
        [&](auto miembro) {
            using T = std::remove_cvref_t<decltype(comp.*miembro)>;
            // comp is const here, so T must lose its const as well as the reference. With
            // remove_reference_t, as in LeerColumna, T would be const QString and match none of
            // the is_same_v tests.
            const T &campo = comp.*miembro;
            if constexpr (std::is_same_v<T, QString>) {
                // CodigoEmisor is the one row with this form: an empty code is stored as an empty
                // text instead of NULL.
                if (c.forma == TFormaColumna::TextoVacio)
                    TextoVacioParam(p, campo, c.largo);
                else
                    TextoParam(p, campo, c.largo);
            } else if constexpr (std::is_same_v<T, char>) {
                // Character 0 has to become an empty string first; converted directly it would be
                // a text of one NUL character and not NULL.
                TextoParam(p, campo == 0 ? QString() : QString(QChar::fromLatin1(campo)), 1);
            } else if constexpr (std::is_same_v<T, bool>) {
                p.setAsBoolean(campo);
            } else if constexpr (std::is_same_v<T, TImporte>) {
                // A rate is truncated, not rounded: 1.23456 is bound as 1.2345. The field in comp
                // keeps all its digits, as only the bound value is cut.
                ImporteParam(p,
                    c.forma == TFormaColumna::Cotizacion
                        ? campo.Redondear(4, TModoRedondeo::Truncar)
                        : campo);
            } else if constexpr (std::is_same_v<T, double>) {
                // FechaSQL and HoraSQL write literals meant for SQL text, so their result goes
                // through enlazarLiteral before it can be a parameter.
                enlazarLiteral(
                    p, c.forma == TFormaColumna::Fecha ? FechaSQL(campo) : HoraSQL(campo));
            } else {
                // Widening to qint64 lets one helper serve the quint8, qint32 and qint64 fields.
                EnteroParam(p, qint64(campo));
            }
        },
        c.campo);
}

} // namespace detail
