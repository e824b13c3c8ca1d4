#include "articles/precios/formatoslistas.h"

#include "articles/busquedasarticulos.h"
#include "articles/conjuntosrubros.h"
#include "foundation/dtmod.h"
#include "foundation/lecturadtmod.h"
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
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM ListasPrecios"),
                           QStringLiteral("WHERE (Id_ListaPrecio = :id)") },
        QStringLiteral("id"), id);
    if (q->isEmpty())
        return false;
    auto flag = [&](const char *n) { return Campo(*q, QLatin1String(n)).asBoolean(); };
    f.IdListaPrecio = id;
    f.IdEntidad = EnteroCampo(*q, QStringLiteral("Id_Entidad"));
    f.Titulo = TextoCampo(*q, QStringLiteral("Titulo"));
    f.Rubros = TextoCampo(*q, QStringLiteral("Rubros")).trimmed();
    f.IdMarca = EnteroCampo(*q, QStringLiteral("Id_Marca"));
    for (int i = 0; i < 4; ++i) {
        f.Columnas[size_t(i)].Columna
            = TextoCampo(*q, QStringLiteral("Preciocol%1EqEnArticulos").arg(i + 1));
        f.Columnas[size_t(i)].Titulo = TextoCampo(*q, QStringLiteral("TituloCol%1").arg(i + 1));
        f.Columnas[size_t(i)].Activa
            = Campo(*q, QStringLiteral("Col%1Activa").arg(i + 1)).asBoolean();
    }
    f.RecargoLista = ImporteCampo(*q, QStringLiteral("RecargoLista"));
    f.PreciosConIva = flag("PreciosConIva");
    f.PreciosConImpuestos = flag("PreciosConImpuestos");
    f.MensajeInf1 = TextoCampo(*q, QStringLiteral("MensajeInf1"));
    f.MensajeInf2 = TextoCampo(*q, QStringLiteral("MensajeInf2"));
    f.FuenteTamanio = int(EnteroCampo(*q, QStringLiteral("FuenteTamanio")));
    if (f.FuenteTamanio < 7 || f.FuenteTamanio > 10)
        f.FuenteTamanio = 8;
    f.CodigoExtenso = flag("CodigoExtenso");
    f.EncuadraDetalle = flag("EncuadraDetalle");
    f.AgrupaXConjYRubros = flag("AgrupaXConjYRubros");
    f.AgrupaXMarca = flag("AgrupaXMarca");
    f.SoloOfertas = flag("SoloOfertas");
    f.EnfatizaOfertas = flag("EnfatizaOfertas");
    f.ImprimeArtsConPrecioCero = Campo(*q, QStringLiteral("ImprimeArtsConPrecioCero")).isNull()
        || flag("ImprimeArtsConPrecioCero");
    f.IdConjunto = EnteroCampo(*q, QStringLiteral("Id_Conjunto"));
    f.ImprimeMarcas = flag("ImprimeMarcas");
    return true;
}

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
