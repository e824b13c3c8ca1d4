/*
 * Holds the fixed catalogue of fields a VAT-book column may show, and moves whole formats between
 * LibroIvaFormatos and TFormatoLibroIVA. A stored row is flat: four general columns, then six for
 * each of the 32 book columns, their names made by one helper that reading, binding and the SQL
 * text share. Saving builds its statement from that name list and binds the values by name. The
 * catalogue itself is served in memory, by lookup, and as a script that fills a temporary table on
 * the connection.
 */
#include "taxbooks/formatoslibroiva.h"

#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

#include <QStringList>

namespace {

// Codes for the Tipo member of the entries below. ScriptTmpLIVAFormatos reduces them to one flag,
// true for kImporte alone, so texts and dates look the same in the temporary table. An entry added
// to the catalogue also needs the count in the static_assert after it raised.
constexpr int kTexto = 0, kImporte = 1, kFecha = 3;

// clang-format off
constexpr TCampoLIVA kCampos[] = {
    { "Tipo Comprobante", "TipoComprobante", 14, false, kTexto, false, true },
    { "Tipo Comp.Abrev", "TipoAbrevComprobante", 5, false, kTexto, false, true },
    { "Tipo Comp.Personalizado", "TipoCustom", 10, false, kTexto, false, true },
    { "Nro.Comprobante", "NroComprobante", 13, false, kTexto, false, true },
    { "Fecha Comprobante", "Fecha", 8, false, kFecha, false, true },
    { "Codigo Vendedor", "CodigoVendedor", 10, false, kTexto, false, true },
    { "Estado Comprobante", "EstadoNombre", 12, false, kTexto, false, true },
    { "Codigo Empresa", "CodigoEmpresa", 10, false, kTexto, false, true },
    { "Nombre Empresa", "NombreEmpresa", 40, false, kTexto, false, true },
    { "N°CUIT", "NroCUIT", 13, false, kTexto, false, true },
    { "Condicion IVA", "CondIVA", 8, false, kTexto, false, true },
    { "Condición IVA Personalizada", "CondIVACustom", 8, false, kTexto, false, true },
    { "Codigo Actividad", "CodActividad", 10, false, kTexto, false, true },
    { "Cuenta Contable", "CuentaContable", 60, false, kTexto, false, true },
    { "Fecha Pago", "FechaPago", 8, false, kFecha, false, true },
    { "Fecha Libro IVA", "FechaLibroIVA", 8, false, kFecha, false, true },
    { "SubTotal", "SubTotal", 10, false, kImporte, true, true },
    { "Importe IVA", "IVA", 10, false, kImporte, true, true },
    { "Importe IVA Exento", "IVAExento", 10, false, kImporte, true, true },
    { "Importe IVA 0%", "IVA0", 10, false, kImporte, true, true },
    { "Importe IVA 2.5%", "IVA025", 10, false, kImporte, true, true },
    { "Importe IVA 10.5%", "IVA105", 10, false, kImporte, true, true },
    { "Importe IVA 21%", "IVA21", 10, false, kImporte, true, true },
    { "Importe IVA 27%", "IVA27", 10, false, kImporte, true, true },
    { "Importe IVA 5%", "IVA5", 10, false, kImporte, true, true },
    { "Grabado IVA Exento", "GrabadoIVAExento", 10, false, kImporte, true, true },
    { "Grabado IVA %0", "GrabadoIVA0", 10, false, kImporte, true, true },
    { "Grabado IVA %2.5", "GrabadoIVA025", 10, false, kImporte, true, true },
    { "Grabado IVA %10.5", "GrabadoIVA105", 10, false, kImporte, true, true },
    { "Grabado IVA %21", "GrabadoIVA21", 10, false, kImporte, true, true },
    { "Grabado IVA %27", "GrabadoIVA27", 10, false, kImporte, true, true },
    { "Grabado IVA %5", "GrabadoIVA5", 10, false, kImporte, true, true },
    { "Monotributo", "Monotributo", 10, false, kImporte, true, true },
    { "Exportación", "Exportacion", 10, false, kImporte, true, true },
    { "PercIBBCaba", "PercIBBCaba", 10, false, kImporte, true, true },
    { "PercIBBBsAs", "PercIBBBsAs", 10, false, kImporte, true, true },
    { "PercIBBCatamarca", "PercIBBCatamarca", 10, false, kImporte, true, true },
    { "PercIBBCordoba", "PercIBBCordoba", 10, false, kImporte, true, true },
    { "PercIBBCorrientes", "PercIBBCorrientes", 10, false, kImporte, true, true },
    { "PercIBBChaco", "PercIBBChaco", 10, false, kImporte, true, true },
    { "PercIBBChubut", "PercIBBChubut", 10, false, kImporte, true, true },
    { "PercIBBEntreRios", "PercIBBEntreRios", 10, false, kImporte, true, true },
    { "PercIBBFormosa", "PercIBBFormosa", 10, false, kImporte, true, true },
    { "PercIBBJujuy", "PercIBBJujuy", 10, false, kImporte, true, true },
    { "PercIBBLaPampa", "PercIBBLaPampa", 10, false, kImporte, true, true },
    { "PercIBBLaRioja", "PercIBBLaRioja", 10, false, kImporte, true, true },
    { "PercIBBMendoza", "PercIBBMendoza", 10, false, kImporte, true, true },
    { "PercIBBMisiones", "PercIBBMisiones", 10, false, kImporte, true, true },
    { "PercIBBNeuquen", "PercIBBNeuquen", 10, false, kImporte, true, true },
    { "PercIBBRioNegro", "PercIBBRioNegro", 10, false, kImporte, true, true },
    { "PercIBBSalta", "PercIBBSalta", 10, false, kImporte, true, true },
    { "PercIBBSanJuan", "PercIBBSanJuan", 10, false, kImporte, true, true },
    { "PercIBBSanLuis", "PercIBBSanLuis", 10, false, kImporte, true, true },
    { "PercIBBSantaCruz", "PercIBBSantaCruz", 10, false, kImporte, true, true },
    { "PercIBBSantaFe", "PercIBBSantaFe", 10, false, kImporte, true, true },
    { "PercIBBSantiagoDelEstero", "PercIBBSantiagoDelEstero", 10, false, kImporte, true, true },
    { "PercIBBTierraDelFuego", "PercIBBTierraDelFuego", 10, false, kImporte, true, true },
    { "PercIBBTucuman", "PercIBBTucuman", 10, false, kImporte, true, true },
    { "PercConceptoNoGravados", "PercConceptoNoGravados", 10, false, kImporte, true, true },
    { "Total", "Total", 10, true, kImporte, true, true },
    { "Saldo", "Saldo", 10, false, kImporte, false, true },
    { "Comisión", "ImporteComisionVendedor", 10, false, kImporte, true, true },
    { "Usuario", "Usuario", 20, false, kTexto, false, true },
    { "Vence", "Vence", 8, false, kFecha, false, true },
    { "Neto Gravado", "NetoGravado", 10, false, kImporte, true, true },
    { "Neto No Gravado", "NetoNoGravado", 10, false, kImporte, true, true },
    { "PorNroComprobante", "PorNroComprobante", 10, false, kTexto, false, true },
    { "Codigo Provincia", "CodigoProvincia", 3, false, kTexto, false, true },
    { "Codigo Emisor", "CodigoEmisor", 10, false, kTexto, false, true },
    { "Sucursal", "NroPtoVta", 4, false, kTexto, false, true },
    { "Nro.Modificación", "NroModificacion", 1, false, kTexto, false, false },
    { "ImpLaudo", "ImpLaudo", 10, false, kImporte, true, false },
    { "Divisa", "Divisa", 1, false, kTexto, false, true },
    { "Codigo Garante", "CodigoGarante", 10, false, kTexto, false, true },
    { "Ret/Perc.Ing.Brut.", "ImpRetPercIngBrutos", 10, false, kImporte, true, true },
    { "Impuestos Internos", "ImpRetPercImpInternos", 10, false, kImporte, true, true },
    { "Ret/Perc.Unitaria", "ImpRetPercunitaria", 10, false, kImporte, true, true },
    { "Ret/Perc.Ganancias", "ImpRetPercGanancias", 10, false, kImporte, true, true },
    { "Ret/Perc.IVA ", "ImpRetPercIVA", 10, false, kImporte, true, true },
    { "Dirección Empresa", "DireccionEmpresa", 40, false, kTexto, false, true },
    { "Localidad Empresa", "LocalidadEmpresa", 20, false, kTexto, false, true },
    { "Provincia Empresa", "ProvinciaEmpresa", 20, false, kTexto, false, true },
    { "T.Doc.Empresa Personalizado", "TDocEmpresaCustom", 8, false, kTexto, false, true },
    { "Categoria Empresa", "CatEmpresa", 20, false, kTexto, false, true },
    { "Hasta Compro Nro.", "NroCompHasta", 8, false, kTexto, false, true },
    { "Hora", "Hora", 8, false, kFecha, false, true },
    { "Ret.Ganancias", "Falta Definir .....", 0, false, kTexto, false, false },
};
// clang-format on
static_assert(std::size(kCampos) == 87);

// The number is not padded: Col(1, "Titulo") is "Col1_Titulo" and Col(32, "Totaliza") is
// "Col32_Totaliza". The same text is the column's name in the table and, behind a colon, the
// parameter's name in the statements.
QString Col(int n, const char *sufijo)
{
    return QStringLiteral("Col%1_%2").arg(n).arg(QLatin1String(sufijo));
}

// The column list of a format row, in the table's order.
QStringList ColumnasFormato()
{
    // 4 general names plus 32 times 6 make 196. A name added here becomes a parameter of both the
    // INSERT and the UPDATE, so BindFormato has to set it and CargarFormatoLibroIVA has to read
    // it, or the value does not survive a save and a reload.
    QStringList c { QStringLiteral("NombreFormato"), QStringLiteral("Titulo"),
        QStringLiteral("Apaisado"), QStringLiteral("AnteponerLetraCompANro") };
    for (int n = 1; n <= kColumnasLIVA; ++n)
        for (const char *s : { "Titulo", "Campo", "Ancho", "Negrita", "EsImporte", "Totaliza" })
            c << Col(n, s);
    return c;
}

// Sets one value for each name that ColumnasFormato yields. The id is left to the caller, since
// only the UPDATE has that parameter.
void BindFormato(platform::Query &q, const TFormatoLibroIVA &f)
{
    TextoParam(q.paramByName(QStringLiteral("NombreFormato")), f.NombreFormato, 40);
    TextoParam(q.paramByName(QStringLiteral("Titulo")), f.Titulo, 100);
    q.paramByName(QStringLiteral("Apaisado")).setAsBoolean(f.Apaisado);
    q.paramByName(QStringLiteral("AnteponerLetraCompANro")).setAsBoolean(f.AnteponerLetraCompANro);
    for (int n = 1; n <= kColumnasLIVA; ++n) {
        // Book columns count from 1 and the array from 0, so column 32 is Col[31]. Unused columns
        // are bound as well, which lets an UPDATE overwrite what a column held before it was
        // emptied.
        const TColumnaLIVA &c = f.Col[size_t(n - 1)];
        TextoParam(q.paramByName(Col(n, "Titulo")), c.Titulo, 30);
        TextoParam(q.paramByName(Col(n, "Campo")), c.Campo, 30);
        // The stored width is held between 0 and 127: 200 is saved as 127 and -5 as 0. The
        // caller's record keeps its own value, so the two can differ until the format is loaded
        // again.
        q.paramByName(Col(n, "Ancho")).setAsInteger(qBound(0, c.Ancho, 127));
        q.paramByName(Col(n, "Negrita")).setAsBoolean(c.Negrita);
        q.paramByName(Col(n, "EsImporte")).setAsBoolean(c.EsImporte);
        q.paramByName(Col(n, "Totaliza")).setAsBoolean(c.Totaliza);
    }
}

// The MySQL server's error number for a duplicate entry in a unique key.
constexpr int kClaveDuplicada = 1062;

} // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it,
// or pointers to its entries, without copying.
std::span<const TCampoLIVA> CamposLIVA()
{
    return kCampos;
}

// Walks the catalogue and compares exactly, letter case and blanks included: "Total" is found,
// "total" is not. An entry that is no longer offered is still found here, so test Ofrecido or call
// CampoLIVAExiste before using the name as a column.
const TCampoLIVA *BuscarCampoLIVA(const QString &nomCampo)
{
    for (const TCampoLIVA &c : kCampos)
        if (nomCampo == QString::fromUtf8(c.NomCampo))
            return &c;
    return nullptr;
}

// Needs both an entry and its Ofrecido mark: "NroModificacion" is in the catalogue but gives
// false, as does a name that is not there at all.
bool CampoLIVAExiste(const QString &nomCampo)
{
    const TCampoLIVA *c = BuscarCampoLIVA(nomCampo);
    return c && c->Ofrecido;
}

// Reads the row by id and unpacks its numbered columns into the array. When no row has the id it
// returns before touching the record, so the caller's values stay as they were.
bool CargarFormatoLibroIVA(qint64 id, TFormatoLibroIVA &f)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM LibroIvaFormatos"),
                           QStringLiteral("WHERE Id_LibroIVAFormato = :Id") },
        QStringLiteral("Id"), id);
    if (q->isEmpty())
        return false;
    f = {};
    f.Id = id;
    f.NombreFormato = TextoCampo(*q, "NombreFormato");
    f.Titulo = TextoCampo(*q, "Titulo");
    // The flags are read as integers, and any value other than 0 counts as true.
    f.Apaisado = EnteroCampo(*q, "Apaisado") != 0;
    f.AnteponerLetraCompANro = EnteroCampo(*q, "AnteponerLetraCompANro") != 0;
    for (int n = 1; n <= kColumnasLIVA; ++n) {
        TColumnaLIVA &c = f.Col[size_t(n - 1)];
        c.Titulo = TextoCampo(*q, Col(n, "Titulo"));
        // Trimmed because Usada() only tests for an empty text: a field stored as blanks would
        // otherwise count as a filled column.
        c.Campo = TextoCampo(*q, Col(n, "Campo")).trimmed();
        c.Ancho = int(EnteroCampo(*q, Col(n, "Ancho")));
        c.Negrita = EnteroCampo(*q, Col(n, "Negrita")) != 0;
        c.EsImporte = EnteroCampo(*q, Col(n, "EsImporte")) != 0;
        c.Totaliza = EnteroCampo(*q, Col(n, "Totaliza")) != 0;
    }
    return true;
}

// Composes an INSERT or an UPDATE depending on the id, binds both through BindFormato and runs it.
// Of the server's errors only the repeated name becomes a result; the others are thrown on, so
// callers must be ready for platform::DatabaseError.
TGrabacionFormato GrabarFormatoLibroIVA(TFormatoLibroIVA &f)
{
    const QStringList columnas = ColumnasFormato();
    QStringList sql;
    if (f.Id == 0) {
        QStringList valores;
        // Each name gives its own placeholder, "Titulo" giving ":Titulo". Columns and values come
        // from the same list, so their order in the INSERT matches by construction.
        for (const QString &c : columnas)
            valores << QLatin1Char(':') + c;
        sql = { QStringLiteral("INSERT INTO LibroIvaFormatos (") + columnas.join(u',')
                + QLatin1Char(')'),
            QStringLiteral("VALUES (") + valores.join(u',') + QLatin1Char(')') };
    } else {
        QStringList asignaciones;
        // Gives pairs such as "Titulo = :Titulo". All columns are assigned, not just the changed
        // ones, so when two users save the same format the later save replaces the whole row.
        for (const QString &c : columnas)
            asignaciones << c + QStringLiteral(" = :") + c;
        sql = { QStringLiteral("UPDATE LibroIvaFormatos SET ") + asignaciones.join(u','),
            QStringLiteral("WHERE Id_LibroIVAFormato = :Id") };
    }
    auto q = ConsultaDtMod(sql);
    BindFormato(*q, f);
    // The INSERT text has no :Id parameter, so it is set for the UPDATE alone.
    if (f.Id != 0)
        q->paramByName(QStringLiteral("Id")).setAsInteger(f.Id);
    try {
        q->execSql();
    } catch (const platform::DatabaseError &e) {
        // The record is left unchanged here, a new format still with id 0, so the caller can ask
        // for another name and save again.
        if (e.nativeCode() == kClaveDuplicada)
            return TGrabacionFormato::NombreRepetido;
        throw;
    }
    // Only reached after the INSERT succeeded. With the new id in the record, the next save of it
    // becomes an UPDATE instead of a second row.
    if (f.Id == 0)
        f.Id = q->lastInsertId();
    return TGrabacionFormato::Grabado;
}

// The id travels as a bound parameter, set by the lambda, and the result is whatever EjecutarDtMod
// reports.
bool BorrarFormatoLibroIVA(qint64 id)
{
    return EjecutarDtMod(
        { QStringLiteral("DELETE FROM LibroIvaFormatos WHERE Id_LibroIVAFormato = :Id") },
        [id](platform::Query &q) { q.paramByName(QStringLiteral("Id")).setAsInteger(id); },
        QStringLiteral("No se pudo borrar el formato"));
}

// Counts over all rows without leaving out any id, so the name of a stored format also finds that
// format itself. Only the argument is trimmed, not the stored names. The answer can be outdated by
// the time of saving; GrabarFormatoLibroIVA settles that through the unique key.
bool ExisteNombreFormatoLibroIVA(const QString &nombre)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM LibroIvaFormatos"),
        QStringLiteral("WHERE UPPER(NombreFormato) = UPPER(:Nombre)") });
    q->paramByName(QStringLiteral("Nombre")).setAsString(nombre.trimmed());
    q->open();
    return EnteroCampo(*q, "Result") > 0;
}

QString ScriptTmpLIVAFormatos()
{
    QStringList tuplas;
    // The blank row goes in ahead of the 87 entries, making 88 rows. Its two names are NULL, not
    // empty texts, which code reading the table has to allow for.
    tuplas << QStringLiteral("(NULL, NULL, 0, False, False, False)");
    // The six texts go into a single arg() call, which replaces all markers in one pass. With
    // chained calls, a title such as "Grabado IVA %5" would have its own "%5" taken for a marker.
    // That overload takes only strings, hence QString::number for the width.
    for (const TCampoLIVA &c : kCampos)
        tuplas << QStringLiteral("(%1, %2, %3, %4, %5, %6)")
                      .arg(TextoSQL(QString::fromUtf8(c.CampoPantalla)),
                          TextoSQL(QString::fromUtf8(c.NomCampo)), QString::number(c.Largo),
                          BoolATexto(c.Negrita), BoolATexto(c.Tipo == kImporte),
                          BoolATexto(c.Totaliza));
    // Dropping the table first lets the script run again on the same connection. The titles go in
    // by plain concatenation, so their percent signs are left alone. A new catalogue entry has to
    // fit these column sizes, with at most 30 characters for the title on screen.
    return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS Tmp_LIVAFormatos;\n"
                          "CREATE TEMPORARY TABLE Tmp_LIVAFormatos (CampoPantalla VARCHAR(30), "
                          "NomCampo VARCHAR(100), Largo TINYINT UNSIGNED, Negrita BOOLEAN, "
                          "EsImporte BOOLEAN, Totaliza BOOLEAN);\n"
                          "INSERT INTO Tmp_LIVAFormatos(CampoPantalla, NomCampo, Largo, Negrita, "
                          "EsImporte, Totaliza)VALUES\n")
        + tuplas.join(QStringLiteral(",\n")) + QLatin1Char(';');
}
