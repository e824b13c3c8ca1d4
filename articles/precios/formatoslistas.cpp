/*
 * Loads, initialises, checks and stamps the stored formats of printed price lists. A format names
 * its price columns as text, and a fixed table of column names turns that text into an enum value
 * and back, so a name outside the table never becomes a price. Loading copies the row through a
 * column table and then corrects the values that need their own rule. Initialising and checking
 * work on a dataset row that the caller holds, and neither of them stores it.
 */
#include "articles/precios/formatoslistas.h"

#include "articles/busquedasarticulos.h"
#include "articles/conjuntosrubros.h"
#include "foundation/dtmod.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/registrocolumnas.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace {

// Indexed by the numeric value of TPrecioLista, so the names must keep the order of that enum: 0
// is the cost, 1 to 6 the sale prices.
constexpr const char *kColumnas[CantidadPreciosLista] = { "CostoUltimaCompra", "PrecioVenta1",
    "PrecioVenta2", "PrecioVenta3", "PrecioVenta4", "PrecioVenta5", "PrecioVenta6" };

} // namespace

QString ColumnaPrecioLista(TPrecioLista precio)
{
    return QLatin1String(kColumnas[int(precio)]);
}

// Blanks around the name are ignored. An empty text matches nothing, so it yields no price, just
// like an unknown name.
std::optional<TPrecioLista> PrecioListaDeColumna(const QString &columna)
{
    const QString c = columna.trimmed();
    for (int i = 0; i < CantidadPreciosLista; ++i)
        if (c.compare(QLatin1String(kColumnas[i]), Qt::CaseInsensitive) == 0)
            return TPrecioLista(i);
    return std::nullopt;
}

namespace {

#define M(miembro) MIEMBRO_REGISTRO(TRFormatoLista, miembro)
// The columns a format is loaded from; the category text, the font size and the zero-price flag
// get their own rules after.
const TColumnaRegistro<TRFormatoLista> kColumnasFormato[] = {
    { "Id_ListaPrecio", TFormaColumna::Entero, M(IdListaPrecio) },
    { "Id_Entidad", TFormaColumna::Entero, M(IdEntidad) },
    { "Titulo", TFormaColumna::Texto, M(Titulo) },
    { "Rubros", TFormaColumna::Texto, M(Rubros) },
    { "Id_Marca", TFormaColumna::Entero, M(IdMarca) },
    { "Preciocol1EqEnArticulos", TFormaColumna::Texto, M(Columnas[0].Columna) },
    { "TituloCol1", TFormaColumna::Texto, M(Columnas[0].Titulo) },
    { "Col1Activa", TFormaColumna::Logico, M(Columnas[0].Activa) },
    { "Preciocol2EqEnArticulos", TFormaColumna::Texto, M(Columnas[1].Columna) },
    { "TituloCol2", TFormaColumna::Texto, M(Columnas[1].Titulo) },
    { "Col2Activa", TFormaColumna::Logico, M(Columnas[1].Activa) },
    { "Preciocol3EqEnArticulos", TFormaColumna::Texto, M(Columnas[2].Columna) },
    { "TituloCol3", TFormaColumna::Texto, M(Columnas[2].Titulo) },
    { "Col3Activa", TFormaColumna::Logico, M(Columnas[2].Activa) },
    { "Preciocol4EqEnArticulos", TFormaColumna::Texto, M(Columnas[3].Columna) },
    { "TituloCol4", TFormaColumna::Texto, M(Columnas[3].Titulo) },
    { "Col4Activa", TFormaColumna::Logico, M(Columnas[3].Activa) },
    { "RecargoLista", TFormaColumna::Importe, M(RecargoLista) },
    { "PreciosConIva", TFormaColumna::Logico, M(PreciosConIva) },
    { "PreciosConImpuestos", TFormaColumna::Logico, M(PreciosConImpuestos) },
    { "MensajeInf1", TFormaColumna::Texto, M(MensajeInf1) },
    { "MensajeInf2", TFormaColumna::Texto, M(MensajeInf2) },
    { "FuenteTamanio", TFormaColumna::Entero, M(FuenteTamanio) },
    { "CodigoExtenso", TFormaColumna::Logico, M(CodigoExtenso) },
    { "EncuadraDetalle", TFormaColumna::Logico, M(EncuadraDetalle) },
    { "AgrupaXConjYRubros", TFormaColumna::Logico, M(AgrupaXConjYRubros) },
    { "AgrupaXMarca", TFormaColumna::Logico, M(AgrupaXMarca) },
    { "SoloOfertas", TFormaColumna::Logico, M(SoloOfertas) },
    { "EnfatizaOfertas", TFormaColumna::Logico, M(EnfatizaOfertas) },
    { "Id_Conjunto", TFormaColumna::Entero, M(IdConjunto) },
    { "ImprimeMarcas", TFormaColumna::Logico, M(ImprimeMarcas) },
};
#undef M

} // namespace

// The format is reset before anything else, so after a false return the caller holds default
// values and not those of an earlier load. Id 0 returns without a query.
bool CargarFormatoLista(qint32 id, TRFormatoLista &f)
{
    f = TRFormatoLista();
    if (id == 0)
        return false;
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM ListasPrecios"),
                           QStringLiteral("WHERE (Id_ListaPrecio = :id)") },
        QStringLiteral("id"), id);
    if (q->isEmpty())
        return false;
    // Must run before the corrections below, since it writes the raw Rubros and FuenteTamanio that
    // they adjust.
    LeerRegistro<TRFormatoLista>(kColumnasFormato, *q, f);
    f.Rubros = f.Rubros.trimmed();
    // A size outside 7 to 10 is replaced, not moved to the nearest limit: 12 becomes 8, not 10.
    if (f.FuenteTamanio < 7 || f.FuenteTamanio > 10)
        f.FuenteTamanio = 8;
    // A format stored before the flag existed prints the articles without a price.
    const platform::Field &precioCero = Campo(*q, QStringLiteral("ImprimeArtsConPrecioCero"));
    f.ImprimeArtsConPrecioCero = precioCero.isNull() || precioCero.asBoolean();
    return true;
}

// Sets field values on the row it is given and does not post it; storing is left to the caller.
void InicializarFormatoNuevo(platform::Dataset &q, qint64 idEntidad, int idSucursal)
{
    Campo(q, QStringLiteral("Id_Entidad")).setAsInteger(idEntidad);
    Campo(q, QStringLiteral("Id_Sucursal")).setAsInteger(idSucursal);
    Campo(q, QStringLiteral("Titulo")).setAsString(QStringLiteral("Lista de precio Público"));
    Campo(q, QStringLiteral("Preciocol1EqEnArticulos")).setAsString(QStringLiteral("PrecioVenta1"));
    Campo(q, QStringLiteral("TituloCol1")).setAsString(QStringLiteral("Público"));
    Campo(q, QStringLiteral("DivisaListado")).setAsString(QStringLiteral("P"));
    Campo(q, QStringLiteral("Id_Conjunto")).setAsInteger(GetIdConjuntoTodos(idEntidad));
    Campo(q, QStringLiteral("Rubros")).setAsString(QStringLiteral("0-2047"));
    Campo(q, QStringLiteral("IncluyeTitulos")).setAsBoolean(true);
    Campo(q, QStringLiteral("Col1Activa")).setAsBoolean(true);
    // Columns 2 to 4 start inactive and get no column name here, a combination that
    // ValidarFormatoLista accepts.
    for (const char *n : { "Col2Activa", "Col3Activa", "Col4Activa", "PreciosConIva",
             "PreciosConImpuestos", "CodigoExtenso", "EncuadraDetalle", "AgrupaXConjYRubros",
             "AgrupaXMarca", "SoloOfertas", "EnfatizaOfertas", "ImprimeMarcas" })
        Campo(q, QLatin1String(n)).setAsBoolean(false);
    Campo(q, QStringLiteral("ImprimeArtsConPrecioCero")).setAsBoolean(true);
    Campo(q, QStringLiteral("RecargoLista")).setAsDecimal(QStringLiteral("0"));
    Campo(q, QStringLiteral("FuenteTamanio")).setAsInteger(8);
    Campo(q, QStringLiteral("DigitosSig")).setAsInteger(0);
    Campo(q, QStringLiteral("Estado")).setAsInteger(20);
}

// Stops at the first problem, so one message is returned even if several columns are wrong.
QString ValidarFormatoLista(const platform::Dataset &q)
{
    for (int i = 1; i <= 4; ++i) {
        const QString columna
            = q.fieldByName(QStringLiteral("Preciocol%1EqEnArticulos").arg(i)).asString().trimmed();
        const bool activa = q.fieldByName(QStringLiteral("Col%1Activa").arg(i)).asBoolean();
        // An inactive column may be empty, but a name it does carry must still be valid. An active
        // column needs a valid name: left empty, it is reported as "vacía".
        if ((activa || !columna.isEmpty()) && !PrecioListaDeColumna(columna))
            return QStringLiteral("La columna de precio %1 no es un precio del artículo (%2).")
                .arg(i)
                .arg(columna.isEmpty() ? QStringLiteral("vacía") : columna);
    }
    if (!TextoRubrosValido(q.fieldByName(QStringLiteral("Rubros")).asString().trimmed()))
        return QStringLiteral("Valor Incorrecto en Rubros. Ej.: 0-2047");
    return {};
}

// The date comes from the database server, not from the workstation. An id with no row updates
// nothing and raises no message here.
void MarcarFormatoImpreso(qint32 id)
{
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ListasPrecios SET FechaUltImp = CURDATE()"),
        QStringLiteral("WHERE (Id_ListaPrecio = :id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->execSql();
}
