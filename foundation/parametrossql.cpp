#include "foundation/parametrossql.h"

#include "foundation/dtmod.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

bool DtModConectado()
{
    return DtMod && DtMod->MyConnection->isConnected();
}

std::unique_ptr<platform::Query> ConsultaDtMod(const QStringList &sql)
{
    auto q = std::make_unique<platform::Query>(DtMod->MyConnection);
    q->setSql(sql);
    return q;
}

platform::Query *CrearConsultaDtMod(QObject *padre, const char *nombre)
{
    auto *q = new platform::Query(DtMod ? DtMod->MyConnection : nullptr, padre);
    q->setObjectName(QLatin1String(nombre));
    return q;
}

bool EjecutarDtMod(const QStringList &sql, const std::function<void(platform::Query &)> &parametros,
    const QString &queHacia)
{
    if (!DtModConectado())
        return false;
    try {
        auto q = ConsultaDtMod(sql);
        parametros(*q);
        q->execSql();
        return true;
    } catch (const platform::DatabaseError &e) {
        if (queHacia.isEmpty()) {
            RegistrarLog(e.message());
        } else {
            RegistrarLog(queHacia + QStringLiteral(": ") + e.message());
            MsjError(queHacia + QStringLiteral(".\n") + e.message());
        }
        return false;
    }
}

void TextoParam(platform::Param &p, const QString &texto, int largo)
{
    const QString literal = TextoSQL(texto.left(largo));
    if (literal == QLatin1String("NULL"))
        p.setNull();
    else
        p.setAsString(literal.mid(1, literal.size() - 2));
}

void TextoVacioParam(platform::Param &p, const QString &texto, int largo)
{
    const QString literal = TextoSQL(texto.left(largo));
    p.setAsString(
        literal == QLatin1String("NULL") ? QStringLiteral("") : literal.mid(1, literal.size() - 2));
}

void EnteroParam(platform::Param &p, qint64 valor)
{
    if (valor == 0)
        p.setNull();
    else
        p.setAsInteger(valor);
}
