#include "treasury/divisas.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QVariant>

namespace {

QString letra(QChar divisa)
{
    return QString(divisa.isNull() || divisa == QLatin1Char(' ') ? QLatin1Char('P') : divisa);
}

// The stored function of that name over the letter.
QVariant funcion(const char *nombre, QChar divisa)
{
    auto q
        = ConsultaDtMod({ QStringLiteral("SELECT %1(:cod) AS Result").arg(QLatin1String(nombre)) });
    q->paramByName(QStringLiteral("cod")).setAsString(letra(divisa));
    q->open();
    return q->isEmpty() ? QVariant() : q->fieldByName(QStringLiteral("Result")).value();
}

// A letter column of the current branch; null without the module or a value.
QChar letraSucursal(const char *columna)
{
    if (!DtMod || !DtMod->MyTSucursales->isActive() || DtMod->MyTSucursales->isEmpty())
        return {};
    const platform::Field *f = DtMod->MyTSucursales->findField(QLatin1String(columna));
    const QString t = f ? f->asString().trimmed() : QString();
    return t.isEmpty() ? QChar() : t.at(0);
}

} // namespace

QString GetNombreAbrDivisa(QChar divisa)
{
    return funcion("GetNombreAbrDivisa", divisa).toString();
}

QString GetCodigoAFIPDivisa(QChar divisa)
{
    const QString l = letra(divisa);
    if (l == QLatin1String("P"))
        return QStringLiteral("PES");
    if (l == QLatin1String("D"))
        return QStringLiteral("DOL");
    if (l == QLatin1String("E"))
        return QStringLiteral("060");
    return {};
}

TImporte ConvertirImporteDivisa(QChar de, QChar a, const TImporte &importe)
{
    if (letra(de) == letra(a))
        return importe;
    const TImporte valorDe = GetValorDivisa(de);
    return ImporteXCociente(importe, valorDe, GetValorDivisa(a));
}

TImporte ConvertirImporteADivisa(QChar divisa, const TImporte &importe, const TImporte &cotizacion)
{
    if (cotizacion.EsCero())
        return importe;
    return ImporteXCociente(importe, cotizacion, GetValorDivisa(divisa));
}

QString GetNombreAbrMonedaSucursal()
{
    return DtMod ? GetNombreAbrDivisa(GetMonedaSucursal()) : QString();
}

QChar GetMonedaEqSucursal()
{
    return letraSucursal("MonedaEq");
}
