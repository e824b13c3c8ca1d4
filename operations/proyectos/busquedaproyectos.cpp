/*
 * Builds the SQL pieces behind the projects browser, without running any of them. SQLProyectos
 * gives the SELECT as separate lines ending in an open WHERE, CondicionBusquedaProyecto gives a
 * parenthesised condition to add after it, and PatronBusquedaProyecto gives the value for that
 * condition's :texto. The ESCAPE character in the condition and the one the pattern inserts must
 * stay the same.
 */
#include "operations/proyectos/busquedaproyectos.h"

#include "session/permisos.h"

QStringList SQLProyectos()
{
    return { QStringLiteral("SELECT *,"),
        QStringLiteral("       GetCodEmpresaXId(P.Id_Emp1)AS CodigoEmpresa,"),
        QStringLiteral("       GetNombreEmpresaXId(P.Id_Emp1)AS NomCliente,"),
        QStringLiteral("       GetNroDocEmpresa(P.Id_Emp1)AS NroDocCliente,"),
        QStringLiteral("       GetDescripcionCondPago(P.Id_CondicionPago)AS TOperacion,"),
        QStringLiteral("       GetNombreEstado(P.Estado)AS EstadoSTR"),
        QStringLiteral("FROM Proyectos AS P"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(35, QStringLiteral("P")) };
}

QString CondicionBusquedaProyecto(TCampoBusquedaProyecto campo, TBuscarProyectoPor por)
{
    const char *funcion = campo == TCampoBusquedaProyecto::Codigo ? "GetCodEmpresaXId"
        : campo == TCampoBusquedaProyecto::Nombre                 ? "GetNombreEmpresaXId"
                                                                  : "GetNroDocEmpresa";
    QStringList columnas;
    if (por == TBuscarProyectoPor::Cliente) {
        columnas << QStringLiteral("P.Id_Emp1");
    } else {
        // Co-holders are slots 2 to 10: the holder is never one of them.
        const bool garante = por == TBuscarProyectoPor::Garante;
        // Guarantors fill slots 1 to 10, so ten columns are searched against nine for the
        // co-holders.
        for (int n = garante ? 1 : 2; n <= 10; ++n)
            columnas << (garante ? QStringLiteral("P.Id_Garante%1") : QStringLiteral("P.Id_Emp%1"))
                            .arg(n);
    }
    QStringList partes;
    for (const QString &c : std::as_const(columnas))
        partes << QStringLiteral("(%1(%2) LIKE :texto ESCAPE '!')").arg(QLatin1String(funcion), c);
    // The outer parentheses keep the ORs together once the condition is joined with AND.
    return QLatin1Char('(') + partes.join(QStringLiteral("OR")) + QLatin1Char(')');
}

QString PatronBusquedaProyecto(const QString &texto)
{
    QString r;
    r.reserve(texto.size() + 4);
    for (const QChar c : texto) {
        // "50%_a" becomes "%50!%!_a%"; "!" is doubled too, or a typed one would escape the
        // character after it.
        if (c == u'!' || c == u'%' || c == u'_')
            r += u'!';
        r += c;
    }
    return QLatin1Char('%') + r + QLatin1Char('%');
}
