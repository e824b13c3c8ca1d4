/*
 * Turns the VAT book's temporary table into an Excel workbook. The stored format decides which
 * columns go out, one SELECT is composed from it, and its rows are written to the file the user
 * picks. The table has to be built before its column list is read, and the SELECT has to run
 * before the table is dropped at the end of the run.
 */
#include "taxbooks/exportacionlibroiva.h"

#include "foundation/kzdbgrids.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "taxbooks/librolivarpt.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

QString AliasColumnaLIVA(const QString &titulo)
{
    QString r;
    for (const QChar c : titulo) {
        const char16_t u = c.unicode();
        // Plain ASCII ranges, because QChar::isLetter would let accented letters through:
        // "Condición" gives "Condicin".
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')
            || u == u'_' || u == u'-')
            r += c;
    }
    return r;
}

QString SelectExportacionLIVA(
    const TFormatoLibroIVA &f, const QSet<QString> &existentes, bool ordenPorTipo)
{
    QStringList columnas;
    QSet<QString> usados;
    for (int n = 1; n <= kColumnasLIVA; ++n) {
        const TColumnaLIVA &c = f.Col[size_t(n - 1)];
        if (!c.Usada())
            continue;
        QString alias = AliasColumnaLIVA(c.Titulo);
        if (alias.isEmpty())
            alias = QStringLiteral("Columna%1").arg(n);
        const QString base = alias;
        // Compared in lower case, so titles that differ only by case also get a suffix: "Neto",
        // "NETO", "Neto" give Neto, NETO_2, Neto_3.
        for (int k = 2; usados.contains(alias.toLower()); ++k)
            alias = base + QStringLiteral("_%1").arg(k);
        usados.insert(alias.toLower());
        const QString campo = c.Campo.trimmed();
        // The alias is made of letters, digits, "-" and "_" only; back-quoted for the "-".
        columnas << (existentes.contains(campo.toLower())
                ? QStringLiteral("T.`%1` AS `%2`").arg(campo, alias)
                : QStringLiteral("'' AS `%1`").arg(alias));
    }
    if (columnas.isEmpty())
        return {};
    // The voucher id comes last in the order to break ties, so rows with equal sort keys come out
    // in a fixed sequence.
    return QStringLiteral("SELECT\n") + columnas.join(QStringLiteral(",\n"))
        + QStringLiteral("\nFROM TmpCompLIVA AS T\n")
        + OrdenTmpCompLIVA(ordenPorTipo, QStringLiteral("T"))
        + QStringLiteral(", T.Id_Comprobante");
}

bool ExportarLibroIVAExcel(const TParametrosLibroIVA &p, TDateTime fechaListado, QWidget *form)
{
    Q_UNUSED(fechaListado); // the workbook carries no listing date
    TFormatoLibroIVA formato;
    if (p.IdFormato == 0 || !CargarFormatoLibroIVA(p.IdFormato, formato)) {
        MsjError(QStringLiteral("No se encuentra Formatdo de Libro de IVA"));
        return false;
    }
    struct TBorrar
    {
        // Runs on each exit from here on, failed and cancelled runs included. The query below is
        // declared later, so it is destroyed before its table is dropped.
        ~TBorrar() { BorrarTmpCompLIVA(); }
    } borrar;
    const QString titulo = TituloLibroIVA(formato.Titulo, p);

    if (!ArmarDatosLibroIVA(p, false))
        return false;
    const QSet<QString> existentes = ColumnasTmpCompLIVA();
    const QString select = SelectExportacionLIVA(formato, existentes, p.OrdenPorTipo);
    if (select.isEmpty()) {
        MsjError(QStringLiteral("El formato de Libro de IVA no tiene columnas para exportar."));
        return false;
    }
    // Asked only once there is something to select; an empty answer ends the run with nothing
    // written.
    const QString archivo
        = PedirArchivoExcel(LimpiarNombreArchivo(titulo + QStringLiteral(".xlsx")));
    if (archivo.isEmpty())
        return false;
    auto q = LeerDtMod({ select });
    if (!GuardarQueryExcel(q.get(), true, archivo))
        return false;
    // Without a form of its own the workbook is opened all the same.
    QWidget ninguno;
    AbrirArchivo(form ? form : &ninguno, archivo);
    return true;
}
