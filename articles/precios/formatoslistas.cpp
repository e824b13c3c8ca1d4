#include "articles/precios/formatoslistas.h"

#include "articles/busquedasarticulos.h"
#include "articles/conjuntosrubros.h"
#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace {

constexpr const char *kColumnas[CantidadPreciosLista] = { "CostoUltimaCompra", "PrecioVenta1",
    "PrecioVenta2", "PrecioVenta3", "PrecioVenta4", "PrecioVenta5", "PrecioVenta6" };

} // namespace

QString ColumnaPrecioLista(TPrecioLista precio)
{
    return QLatin1String(kColumnas[int(precio)]);
}

std::optional<TPrecioLista> PrecioListaDeColumna(const QString &columna)
{
    const QString c = columna.trimmed();
    for (int i = 0; i < CantidadPreciosLista; ++i)
        if (c.compare(QLatin1String(kColumnas[i]), Qt::CaseInsensitive) == 0)
            return TPrecioLista(i);
    return std::nullopt;
}

bool CargarFormatoLista(qint32 id, TRFormatoLista &f)
{
    f = TRFormatoLista();
    if (id == 0)
        return false;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM ListasPrecios"),
        QStringLiteral("WHERE (Id_ListaPrecio = :id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->open();
    if (q->isEmpty())
        return false;
    auto campo = [&q](const QString &n) -> const platform::Field & { return q->fieldByName(n); };
    auto flag = [&](const char *n) { return campo(QLatin1String(n)).asBoolean(); };
    f.IdListaPrecio = id;
    f.IdEntidad = campo(QStringLiteral("Id_Entidad")).asInteger();
    f.Titulo = campo(QStringLiteral("Titulo")).asString();
    f.Rubros = campo(QStringLiteral("Rubros")).asString().trimmed();
    f.IdMarca = campo(QStringLiteral("Id_Marca")).asInteger();
    for (int i = 0; i < 4; ++i) {
        f.Columnas[size_t(i)].Columna
            = campo(QStringLiteral("Preciocol%1EqEnArticulos").arg(i + 1)).asString();
        f.Columnas[size_t(i)].Titulo = campo(QStringLiteral("TituloCol%1").arg(i + 1)).asString();
        f.Columnas[size_t(i)].Activa = campo(QStringLiteral("Col%1Activa").arg(i + 1)).asBoolean();
    }
    f.RecargoLista = ImporteCampo(campo(QStringLiteral("RecargoLista")));
    f.PreciosConIva = flag("PreciosConIva");
    f.PreciosConImpuestos = flag("PreciosConImpuestos");
    f.MensajeInf1 = campo(QStringLiteral("MensajeInf1")).asString();
    f.MensajeInf2 = campo(QStringLiteral("MensajeInf2")).asString();
    f.FuenteTamanio = int(campo(QStringLiteral("FuenteTamanio")).asInteger());
    if (f.FuenteTamanio < 7 || f.FuenteTamanio > 10)
        f.FuenteTamanio = 8;
    f.CodigoExtenso = flag("CodigoExtenso");
    f.EncuadraDetalle = flag("EncuadraDetalle");
    f.AgrupaXConjYRubros = flag("AgrupaXConjYRubros");
    f.AgrupaXMarca = flag("AgrupaXMarca");
    f.SoloOfertas = flag("SoloOfertas");
    f.EnfatizaOfertas = flag("EnfatizaOfertas");
    f.ImprimeArtsConPrecioCero = campo(QStringLiteral("ImprimeArtsConPrecioCero")).isNull()
        || flag("ImprimeArtsConPrecioCero");
    f.IdConjunto = campo(QStringLiteral("Id_Conjunto")).asInteger();
    f.ImprimeMarcas = flag("ImprimeMarcas");
    return true;
}

void InicializarFormatoNuevo(platform::Dataset &q, qint64 idEntidad, int idSucursal)
{
    auto campo = [&q](const QString &n) -> platform::Field & { return q.fieldByName(n); };
    campo(QStringLiteral("Id_Entidad")).setAsInteger(idEntidad);
    campo(QStringLiteral("Id_Sucursal")).setAsInteger(idSucursal);
    campo(QStringLiteral("Titulo")).setAsString(QStringLiteral("Lista de precio Público"));
    campo(QStringLiteral("Preciocol1EqEnArticulos")).setAsString(QStringLiteral("PrecioVenta1"));
    campo(QStringLiteral("TituloCol1")).setAsString(QStringLiteral("Público"));
    campo(QStringLiteral("DivisaListado")).setAsString(QStringLiteral("P"));
    campo(QStringLiteral("Id_Conjunto")).setAsInteger(GetIdConjuntoTodos(idEntidad));
    campo(QStringLiteral("Rubros")).setAsString(QStringLiteral("0-2047"));
    campo(QStringLiteral("IncluyeTitulos")).setAsBoolean(true);
    campo(QStringLiteral("Col1Activa")).setAsBoolean(true);
    for (const char *n : { "Col2Activa", "Col3Activa", "Col4Activa", "PreciosConIva",
             "PreciosConImpuestos", "CodigoExtenso", "EncuadraDetalle", "AgrupaXConjYRubros",
             "AgrupaXMarca", "SoloOfertas", "EnfatizaOfertas", "ImprimeMarcas" })
        campo(QLatin1String(n)).setAsBoolean(false);
    campo(QStringLiteral("ImprimeArtsConPrecioCero")).setAsBoolean(true);
    campo(QStringLiteral("RecargoLista")).setAsDecimal(QStringLiteral("0"));
    campo(QStringLiteral("FuenteTamanio")).setAsInteger(8);
    campo(QStringLiteral("DigitosSig")).setAsInteger(0);
    campo(QStringLiteral("Estado")).setAsInteger(20);
}

QString ValidarFormatoLista(const platform::Dataset &q)
{
    for (int i = 1; i <= 4; ++i) {
        const QString columna
            = q.fieldByName(QStringLiteral("Preciocol%1EqEnArticulos").arg(i)).asString().trimmed();
        const bool activa = q.fieldByName(QStringLiteral("Col%1Activa").arg(i)).asBoolean();
        if ((activa || !columna.isEmpty()) && !PrecioListaDeColumna(columna))
            return QStringLiteral("La columna de precio %1 no es un precio del artículo (%2).")
                .arg(i)
                .arg(columna.isEmpty() ? QStringLiteral("vacía") : columna);
    }
    if (!TextoRubrosValido(q.fieldByName(QStringLiteral("Rubros")).asString().trimmed()))
        return QStringLiteral("Valor Incorrecto en Rubros. Ej.: 0-2047");
    return {};
}

void MarcarFormatoImpreso(qint32 id)
{
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ListasPrecios SET FechaUltImp = CURDATE()"),
        QStringLiteral("WHERE (Id_ListaPrecio = :id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->execSql();
}
