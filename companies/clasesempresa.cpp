/*
 * Keeps the table of classes an entity starts with and copies it into Empresas_Clases when the
 * entity has none in use. InicializarClasesEmpresa first asks the server whether an active class
 * exists and stops if one does. Otherwise it walks the table twice: once to build the text of a
 * single insert, once to bind the values. Both walks number the rows from 0 in table order, so
 * placeholder and value meet by that number.
 */
#include "companies/clasesempresa.h"

#include "foundation/dtmod.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"

#include <QStringList>

// The vector is built on the first call and kept for the life of the program, so callers may hold
// the reference. Orden repeats the position counted from 1, so a row put in the middle shifts the
// numbers after it.
const std::vector<TRClaseEmpresaInicial> &ClasesEmpresaIniciales()
{
    // "*" (every class) and "A" (annulled companies) are pseudo-classes, offered only when a
    // caller asks for them by letter; the letter codes of the others are read by no routine.
    static const std::vector<TRClaseEmpresaInicial> clases = {
        { QLatin1Char('*'), "Todas", "", "All", 1, false },
        { QLatin1Char('C'), "Cliente", "Clientes", "CPV", 2, true },
        { QLatin1Char('P'), "Proveedor", "Proveedores", "CPV", 3, true },
        { QLatin1Char('B'), "Banco", "Bancos", "CPV", 4, true },
        { QLatin1Char('V'), "Vendedor", "Vendedores", "CPV", 5, true },
        { QLatin1Char('O'), "Cobrador", "Cobradores", "CPV", 6, true },
        { QLatin1Char('E'), "Empleado", "Empleados", "CPV", 7, true },
        { QLatin1Char('G'), "Garante", "Garantes", "CPV", 8, true },
        { QLatin1Char('S'), "Socio", "Socios", "CPV", 9, true },
        { QLatin1Char('D'), "Distribuidor", "Distribuidores", "CPV", 10, true },
        { QLatin1Char('F'), "Organismo", "Organismos", "CPV", 11, true },
        { QLatin1Char('H'), "Despachante", "Despachantes", "CPV", 12, true },
        { QLatin1Char('J'), "Tarjeta Credito", "Tarjetas Credito", "CPV", 13, true },
        { QLatin1Char('K'), "Titular", "Titulares", "CPV", 14, true },
        { QLatin1Char('M'), "Moroso", "Morosos", "CPV", 15, true },
        { QLatin1Char('N'), "Minorista", "Minoristas", "CPV", 16, true },
        { QLatin1Char('T'), "Contactado", "Contactados", "CPV", 17, true },
        { QLatin1Char('R'), "Transporte", "Transportes", "CPV", 18, true },
        { QLatin1Char('A'), "Anulada", "Anuladas", "All", 19, true },
    };
    return clases;
}

void InicializarClasesEmpresa(qint64 idEntidad)
{
    if (!DtMod || idEntidad == 0)
        return;
    // An aggregate without GROUP BY gives one row even when nothing matches, so the answer is 'S'
    // or 'N'. Inactive rows do not count: an entity left with only those gets the set again beside
    // them.
    auto q = LeerDtMod({ QStringLiteral("SELECT IF((COUNT(Tipo) > 0), 'S', 'N')AS Result"),
                           QStringLiteral("FROM Empresas_Clases"),
                           QStringLiteral("WHERE (Id_Entidad = :entidad)AND Activo") },
        QStringLiteral("entidad"), idEntidad);
    const bool tiene = !q->isEmpty() && q->field(0).asString() == QLatin1String("S");
    if (tiene)
        return;

    // One statement: either the whole set is written or none of it.
    platform::Query ins(DtMod->MyConnection);
    QStringList sql { QStringLiteral("INSERT INTO Empresas_Clases(Tipo, Id_Entidad, Nombre, "
                                     "NombrePlural, EsSistema, Orden, Activo)VALUES") };
    const auto &clases = ClasesEmpresaIniciales();
    for (size_t i = 0; i < clases.size(); ++i) {
        const QString n = QString::number(i);
        // Row 0 becomes "(:t0, :entidad, :n0, :p0, :s0, :o0, :a0)," and the last one, row 18, ends
        // in ";" instead. The entity's placeholder has no number, so it is bound once for all the
        // rows.
        sql << QStringLiteral("(:t%1, :entidad, :n%1, :p%1, :s%1, :o%1, :a%1)%2")
                   .arg(n, i + 1 < clases.size() ? QStringLiteral(",") : QStringLiteral(";"));
    }
    ins.setSql(sql);
    ins.paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
    for (size_t i = 0; i < clases.size(); ++i) {
        const TRClaseEmpresaInicial &c = clases[i];
        const QString n = QString::number(i);
        ins.paramByName(QStringLiteral("t") + n).setAsString(QString(c.Tipo));
        ins.paramByName(QStringLiteral("n") + n).setAsString(QString::fromLatin1(c.Nombre));
        ins.paramByName(QStringLiteral("p") + n).setAsString(QString::fromLatin1(c.NombrePlural));
        ins.paramByName(QStringLiteral("s") + n).setAsString(QString::fromLatin1(c.EsSistema));
        ins.paramByName(QStringLiteral("o") + n).setAsInteger(c.Orden);
        ins.paramByName(QStringLiteral("a") + n).setAsBoolean(c.Activo);
    }
    ins.execSql();
}
