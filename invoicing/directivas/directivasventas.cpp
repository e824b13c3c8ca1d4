/*
 * Decides whether a sale or a discount may go on under the sales directives stored in the
 * database. For the kind asked, the check reads the directives and matches the operation against
 * their lists of companies, sellers, articles and points of sale. Where a directive applies, what
 * was sold in its period plus the operation is compared with the limit, or a discount is refused
 * outright. The limit is kept as text on the article rows, so the two conversion routines at the
 * end must stay inverses of each other.
 */
#include "invoicing/directivas/directivasventas.h"

#include "articles/busquedasarticulos.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzfechas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/dtmodcomprobantesdetalle.h"

#include <QDate>
#include <QList>
#include <iterator>

namespace {

const QChar Q(u'"');
const QChar CR(u'\n');

struct TDirectiva
{
    qint64 Id = 0;
    QString Nombre;
    bool TodosArt = true;
    bool TodosEmp = true;
    bool TodosVend = true;
    bool TodosPtos = true;
    int Plazo = 0;
};

// A list row that makes the directive apply. With the "all" flag no row is looked for: the id is
// 0 (no filter) and the row read is the list's first, which holds the limit of an all-articles
// directive.
struct TFila
{
    bool Aplica = true;
    qint64 Id = 0;
    QString Valor;
};

// Reads at most one row. Without the "all" flag the operation's id must be in the list or the
// directive does not apply; if several rows hold the same id, the one with the lowest key wins,
// and so does its limit. With the flag the directive applies even when the list has no rows.
TFila buscar(const char *tabla, const char *clave, const char *columna, bool todos,
    qint64 idDirectiva, qint64 id, bool conValor)
{
    const QString col = QString::fromLatin1(columna);
    QStringList sql { QStringLiteral("SELECT %1%2 FROM %3")
                          .arg(col, conValor ? QStringLiteral(", ValorVariant") : QString(),
                              QString::fromLatin1(tabla)),
        QStringLiteral("WHERE (Id_Directiva = :dir) AND NOT (Estado = 22)") };
    if (!todos)
        sql << QStringLiteral("  AND (%1 = :id)").arg(col);
    sql << QStringLiteral("ORDER BY %1 LIMIT 1").arg(QString::fromLatin1(clave));
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("dir")).setAsInteger(idDirectiva);
    // The :id parameter is in the statement only when the filter was added above, so both tests
    // must stay alike.
    if (!todos)
        q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->open();
    TFila f;
    if (q->isEmpty()) {
        f.Aplica = todos;
        return f;
    }
    // With the flag set, the row read may belong to one particular article or company, and its id
    // must not end up narrowing the directive.
    if (!todos)
        f.Id = q->field(0).asInteger();
    if (conValor)
        f.Valor = q->field(1).asString();
    return f;
}

QList<TDirectiva> directivas(quint8 tipo)
{
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_Directiva, Nombre, AplicaATodosArt,"),
            QStringLiteral(
                "  AplicaATodosEmp, AplicaATodosVendedor, AplicaATodosPtosVts, Id_Plazo"),
            QStringLiteral("FROM DirectivasDeVentas"),
            QStringLiteral("WHERE (Id_DirectVenParam = :tipo) AND ")
                + FiltroPtosVtaDenegados(33, {}),
            QStringLiteral("ORDER BY Id_Directiva") },
        QStringLiteral("tipo"), tipo);
    QList<TDirectiva> r;
    // A null flag counts as set: such a directive covers everybody rather than nobody.
    const auto logico = [&q](const char *c) {
        const platform::Field &f = q->fieldByName(QString::fromLatin1(c));
        return f.isNull() || f.asInteger() != 0;
    };
    for (q->first(); !q->eof(); q->next()) {
        TDirectiva d;
        d.Id = q->fieldByName(QStringLiteral("Id_Directiva")).asInteger();
        d.Nombre = q->fieldByName(QStringLiteral("Nombre")).asString();
        d.TodosArt = logico("AplicaATodosArt");
        d.TodosEmp = logico("AplicaATodosEmp");
        d.TodosVend = logico("AplicaATodosVendedor");
        d.TodosPtos = logico("AplicaATodosPtosVts");
        d.Plazo = int(q->fieldByName(QStringLiteral("Id_Plazo")).asInteger());
        r << d;
    }
    return r;
}

// The amount sold of every article, by the same rules as the amount of one article.
TImporte importeVendidoTodos(qint64 idEmpresa, qint64 idVendedor, TDateTime desde, TDateTime hasta)
{
    // A customer or seller of 0 filters nothing.
    const struct
    {
        const char *columna, *parametro;
        qint64 id;
    } filtros[]
        = { { "Id_Empresa", "empresa", idEmpresa }, { "Id_Vendedor", "vendedor", idVendedor } };
    QStringList sql { QStringLiteral("SELECT SUM(Precio * Cantidad) AS Result FROM Ventas"),
        QStringLiteral("WHERE (Fecha BETWEEN :desde AND :hasta) AND NOT (Estado = 22)") };
    for (const auto &f : filtros)
        if (f.id != 0)
            sql << QStringLiteral("  AND (%1 = :%2)")
                       .arg(QLatin1String(f.columna), QLatin1String(f.parametro));
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("desde")).setAsDate(FechaAQDate(desde));
    q->paramByName(QStringLiteral("hasta")).setAsDate(FechaAQDate(hasta));
    for (const auto &f : filtros)
        if (f.id != 0)
            q->paramByName(QLatin1String(f.parametro)).setAsInteger(f.id);
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(q->field(0));
}

QString codYDescripcion(qint64 idArticulo)
{
    QString t;
    GetCodYDescripcionArticulo(idArticulo, t);
    return t;
}

// The company, seller, article and point of sale a refusal names, one a line; 0 names none.
QString alcance(qint64 c, const QString &vendedor, qint64 v, qint64 a, qint64 p)
{
    QString m;
    if (c != 0)
        m += QStringLiteral("a la Empresa ") + Q + GetNombreEmpresa(c) + Q + CR;
    if (v != 0)
        m += vendedor + Q + GetNombreEmpresa(v) + Q + CR;
    if (a != 0)
        m += QStringLiteral("del Artículo ") + Q + codYDescripcion(a) + Q + CR;
    if (p != 0)
        m += QStringLiteral("a traves del Punto de Venta ") + Q + GetNroPtoVta(p) + Q + CR;
    return m;
}

QString mensajeLimite(
    quint8 tipo, const TDirectiva &d, const QString &valor, qint64 c, qint64 v, qint64 a, qint64 p)
{
    QString m = tipo == 1 ? QStringLiteral("La operación sobrepasa el importe de ")
                          : QStringLiteral("La operación sobrepasa la cantidad de ");
    m += valor + QStringLiteral(" establecida en la directiva de venta ") + Q + d.Nombre + Q;
    if (tipo == 1 && d.TodosArt)
        m += QStringLiteral("que limita la venta al superar dicho importe por un perido de tiempo")
            + CR;
    else
        m += QStringLiteral("que limita la venta del producto ") + Q + codYDescripcion(a) + Q + CR;
    // The article goes as 0 because the sentence above has already named it where there is one.
    return m + alcance(c, QStringLiteral("asignada al Vendedor "), v, 0, p);
}

QString mensajeDescuento(const TDirectiva &d, qint64 c, qint64 v, qint64 a, qint64 p)
{
    QString m = QStringLiteral("La directiva de venta ") + Q + d.Nombre + Q + QStringLiteral(",")
        + CR + QStringLiteral("limita la aplicación de descuentos ");
    return m + alcance(c, QStringLiteral("a través del Vendedor "), v, a, p);
}

} // namespace

bool VerificarDirectivasDeVentas(quint8 tipo, qint64 idEmpresa, qint64 idVendedor,
    bool mostrarMensajes, const TImporte &valor, qint64 idPtoVta, qint64 idArticulo)
{
    // Without the data module there is nothing to check against, and the operation is let through.
    if (!DtMod)
        return true;
    bool resultado = true;
    for (const TDirectiva &d : directivas(tipo)) {
        // Its four lists in this order; the first that leaves the operation out ends it.
        const struct
        {
            const char *Tabla, *Clave, *Columna;
            bool Todos;
            qint64 Id;
        } listas[] = {
            { "DirectivasDeVentasEmpresas", "Id_DirectivaEmp", "Id_Empresa", d.TodosEmp,
                idEmpresa },
            { "DirectivasDeVentasVendedores", "Id_DirectivaVend", "Id_EmpVend", d.TodosVend,
                idVendedor },
            { "DirectivasDeVentasArticulos", "Id_DirectivaArt", "Id_Articulo", d.TodosArt,
                idArticulo },
            { "DirectivasDeVentasPtosVtas", "Id_DirectivaPtoVta", "Id_PtoVta", d.TodosPtos,
                idPtoVta },
        };
        // Filled by position: 0 company, 1 seller, 2 article, 3 point of sale. The indexes below
        // rely on the order of listas.
        TFila filas[std::size(listas)];
        bool aplica = true;
        for (std::size_t i = 0; aplica && i < std::size(listas); ++i) {
            const auto &l = listas[i];
            // Only the articles' list carries the directive's value.
            filas[i] = buscar(l.Tabla, l.Clave, l.Columna, l.Todos, d.Id, l.Id, i == 2);
            aplica = filas[i].Aplica;
        }
        if (!aplica)
            continue;
        const TFila &art = filas[2];

        // An id is 0 where the directive covers all, and importeVendidoTodos and alcance then
        // leave it out: for all companies and seller 7, the sum takes that seller's sales to every
        // company.
        const qint64 c = filas[0].Id, v = filas[1].Id, a = art.Id, p = filas[3].Id;
        TDateTime desde = FechaDesdePorPeriodo(d.Plazo);
        if (desde <= 0) // no period: every sale counts
            desde = CodificarFecha(1900, 1, 1);
        const TDateTime hasta = GetFechaHoraServidor();
        const TImporte limite = LeerValorDirectiva(art.Valor);
        // What was sold plus this operation stays within the limit; if not, the message says
        // which limit.
        QString mensaje;
        // Reaching the limit exactly is allowed: with a limit of 1000 and 800 already sold, an
        // operation of 200 passes and one of 200.01 is refused. The message quotes the limit text
        // as stored, not the parsed number.
        const auto dentroDelLimite = [&](const TImporte &vendido) {
            if (limite >= vendido + valor)
                return true;
            mensaje = mensajeLimite(tipo, d, art.Valor, c, v, a, p);
            return false;
        };

        bool pasa = true;
        switch (static_cast<TDirectivaVenta>(tipo)) {
        // A directive for all articles sums them together, one with a list sums the listed article
        // alone. A continue inside this switch goes on to the next directive and leaves the answer
        // as it was.
        case TDirectivaVenta::Importe: {
            if (!d.TodosArt && a == 0)
                continue;
            pasa = dentroDelLimite(d.TodosArt
                    ? importeVendidoTodos(c, v, desde, hasta)
                    : GetImporteVendidoArticulo(qint32(a), qint32(c), qint32(v), desde, hasta));
            break;
        }
        case TDirectivaVenta::Cantidad: {
            // Units of different articles are not added up: a directive for all articles has a at
            // 0 and is passed over.
            if (a == 0)
                continue;
            pasa = dentroDelLimite(GetCantidadVendidaArticulo(
                qint32(a), qint32(c), qint32(v), qint32(p), desde, hasta));
            break;
        }
        // Matching the lists is enough to refuse; no sales are added up and valor plays no part.
        case TDirectivaVenta::DenegarDescuentos:
            pasa = false;
            mensaje = mensajeDescuento(d, c, v, a, p);
            break;
        default:
            continue;
        }
        if (!pasa) {
            // Every refusing directive says why, and any of them refuses the operation.
            resultado = false;
            if (mostrarMensajes)
                MsjError(mensaje);
        }
    }
    return resultado;
}

// Worked through, "$ 1.500,50" keeps "1500,50" and becomes "1500.50". ",5" becomes "0.5" and "12,"
// becomes "12.0", so that the parser sees digits on both sides of the point. A text that still
// does not parse gives 0.
TImporte LeerValorDirectiva(const QString &texto)
{
    // The system's format: "." groups thousands, "," separates decimals. Anything else around
    // the number (a currency sign, blanks) is ignored.
    QString limpio;
    for (const QChar ch : texto) {
        if (ch.isDigit() || ch == u',' || ch == u'-')
            limpio += ch;
    }
    limpio.replace(u',', u'.');
    if (limpio.startsWith(u'.'))
        limpio.prepend(u'0');
    if (limpio.endsWith(u'.'))
        limpio.append(u'0');
    const auto v = TImporte::ParseRedondeando(limpio, 9, TModoRedondeo::MitadAlejandoseDeCero);
    return v.value_or(TImporte());
}

QString FormatearValorDirectiva(const TImporte &valor)
{
    // "#,##0.00" in the system's format: 1500 -> "1.500,00".
    const QString plano = valor.toString(2, TModoRedondeo::MitadAlejandoseDeCero);
    // The sign is taken off before grouping, since it would be counted as a digit: -150 would come
    // out as "-.150,00".
    const bool negativo = plano.startsWith(u'-');
    const QString sinSigno = negativo ? plano.mid(1) : plano;
    const qsizetype punto = sinSigno.indexOf(u'.');
    const QString entero = sinSigno.left(punto);
    QString agrupado;
    for (qsizetype i = 0; i < entero.size(); ++i) {
        // A dot goes in wherever the digits still to come are a multiple of three: in 1234567 at i
        // = 1 (six left) and i = 4 (three left), giving 1.234.567.
        if (i > 0 && (entero.size() - i) % 3 == 0)
            agrupado += u'.';
        agrupado += entero.at(i);
    }
    return (negativo ? QStringLiteral("-") : QString()) + agrupado + u',' + sinSigno.mid(punto + 1);
}
