/*
 * Lays out the company sheet as bands appended to a report. ArmarDatosEmpresa reads the company
 * row and, in a second query, its optional auxiliary row, then adds header, title, general data,
 * personal and labour blocks, extra lines, signature and footer as the data and the flags ask.
 * bandaDatos turns caption and value pairs into a band whose height follows from the number of
 * rows, placing them with etiqueta. The two printing functions choose the flags and open the
 * preview only when the builder returned true.
 */
#include "companies/frmempresarpt.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/report/arialfont.h"
#include "platform/report/fixedlabel.h"

#include <QCoreApplication>
#include <QDate>
#include <memory>

using namespace platform::report;

namespace {

constexpr double kAncho = 718; // A4 width less the margins, in report pixels
// Height of one text row. Band heights and label positions are both worked out from it, so
// changing it moves them together.
constexpr double kRenglon = 18;
// Left edge of the value column. Captions are cut 6 short of it, which keeps a long caption from
// touching its value.
constexpr double kColValor = 190;

// Places one row-high label. Without a width the rectangle runs to the right edge: at x = 190 it
// is 718 - 190 = 528 wide.
Label *etiqueta(Band &b, const QString &nombre, const QString &texto, double x, double y,
    const QFont &f, double ancho = 0)
{
    Label *l
        = fixedLabel(b, nombre, texto, QRectF(x, y, ancho > 0 ? ancho : kAncho - x, kRenglon), f);
    l->autoSize = ancho <= 0; // without a width, as wide as its text
    return l;
}

// A band of "Leyenda : valor" rows; rows with an empty caption continue the line above.
Band &bandaDatos(Report &r, const QString &titulo, const QList<QPair<QString, QString>> &filas)
{
    // The title takes 24 (a row plus 6), and nothing when it is empty. The personal data, with a
    // title and 7 rows, come to 24 + 126 + 8 = 158; the untitled general data, with 12 rows, to 0
    // + 216 + 8 = 224.
    const double cab = titulo.isEmpty() ? 0 : kRenglon + 6;
    Band &b = r.addBand(BandKind::Detail, cab + filas.size() * kRenglon + 8);
    if (!titulo.isEmpty()) {
        etiqueta(b, QStringLiteral("Titulo"), titulo, 0, 2, arialFont(10, true));
        auto *linea = b.add<Shape>();
        // The rule sits at y = 20, just under the title's row (2 to 20) and above the first data
        // row at 24.
        linea->rect = QRectF(0, kRenglon + 2, kAncho, 0.5);
        linea->fill = Qt::black;
    }
    double y = cab;
    for (const auto &[leyenda, valor] : filas) {
        // The caption doubles as the label's name, so names are distinct within a band but not
        // across the report: "Condición IVA :" occurs in the general block and in the
        // self-employed one.
        etiqueta(b, leyenda, leyenda, 0, y, arialFont(9, true), kColValor - 6);
        etiqueta(b, leyenda + QStringLiteral("_valor"), valor, kColValor, y, arialFont(9));
        y += kRenglon;
    }
    return b;
}

// Decimal text as the sheet prints it: a comma and two decimals, the rest dropped.
QString dosDecimales(const QString &t)
{
    // An empty amount stays empty, so a field without data prints blank instead of ",00".
    if (t.isEmpty())
        return t;
    // Padding with "00" before cutting gives two decimals whatever came in: "1234.5" gives
    // "1234,50", "80" gives "80,00" and "99.999" gives "99,99", cut and not rounded.
    const QString ent = t.section(u'.', 0, 0),
                  dec = (t.section(u'.', 1) + QStringLiteral("00")).left(2);
    return ent + u',' + dec;
}

// Joins the parts with one space and skips the empty ones, so a missing second phone leaves no
// double gap between the first and the third.
QString unir(std::initializer_list<QString> partes)
{
    QStringList r;
    for (const QString &p : partes)
        if (!p.isEmpty())
            r << p;
    return r.join(u' ');
}

} // namespace

// Both ways of returning false come before the report is touched; once the title is set the result
// is true. A caller can therefore drop the report on false without undoing anything.
bool ArmarDatosEmpresa(
    Report &r, qint64 idEmpresa, const QStringList &lineas, bool firma, bool conEncabezado)
{
    if (idEmpresa == 0 || !DtModConectado())
        return false;
    // The class name is looked up by letter and entity together. LIMIT 1 keeps the subquery to a
    // single value, because a scalar subquery that finds several rows makes the whole query fail.
    auto emp = LeerDtMod(
        { QStringLiteral("SELECT *, "),
            QStringLiteral("       GetCategoriaEmpresa(Id_Empresa)AS Categoria,"),
            QStringLiteral("       kztables.GetNomCondIVAVur(CodCondIVA)AS CondIVA,"),
            QStringLiteral("       (SELECT C.Nombre FROM Empresas_Clases AS C"),
            QStringLiteral("        WHERE (C.Tipo = E.Clase)AND(C.Id_Entidad = E.Id_Entidad) LIMIT "
                           "1)AS ClaseDescrip"),
            QStringLiteral("FROM EMPRESAS AS E"), QStringLiteral("WHERE (Id_Empresa = :IdEmp)") },
        QStringLiteral("IdEmp"), idEmpresa);
    if (emp->isEmpty())
        return false;
    // This row is optional: without it the sheet still prints, just without the personal and
    // labour blocks. The yes/no flag is turned into SI or NO in the query, and a null counts as
    // NO.
    auto aux = LeerDtMod(
        { QStringLiteral("SELECT *,"),
            QStringLiteral("       kztables.GetPais(IdNacionalidad)AS Nac,"),
            QStringLiteral(
                "       IF(LaboralOtrosIngPermanente, 'SI', 'NO')AS LaboralOtrosIngPermanenteStr,"),
            QStringLiteral(
                "       kztables.GetNomCondIVAVur(LaboralAutoCodCondIVA)AS CondIVAAutonomo"),
            QStringLiteral("FROM EmpresasAux"), QStringLiteral("WHERE (Id_Emp = :IdEmp)") },
        QStringLiteral("IdEmp"), idEmpresa);
    const platform::Query &e = *emp;
    const platform::Query &a = *aux;
    const bool hayAux = !aux->isEmpty();

    r.title = QStringLiteral("Datos de ") + TextoCampo(e, "Codigo").trimmed()
        + QStringLiteral(" - ") + TextoCampo(e, "Nombre").trimmed();
    r.margins = QMarginsF(38, 38, 38, 38);

    // Page header: the listing header when asked, and the date.
    const QString hoy = FechaAQDate(GetFechaHoraServidor()).toString(QStringLiteral("dd/MM/yyyy"));
    // The common listing title, when the printing layer provides it, goes in this band at the end.
    const bool encabezadoComun
        = conEncabezado && ServiciosExternosEmpresas().ArmarEncabezadoListado.isProvided();
    // Three heights: 65 for the common listing title, 46 for the entity line with the date below
    // it, and 24 for the date alone.
    Band &cab = r.addBand(BandKind::PageHeader,
        encabezadoComun ? 65 : (conEncabezado ? 2 * kRenglon + 10 : kRenglon + 6));
    double y = 0;
    // A table that is closed or has no rows leaves its name blank. The dash is put in only
    // together with a branch name, so an entity on its own prints without a trailing "-".
    if (conEncabezado && !encabezadoComun && DtMod) {
        QString entidad, sucursal;
        if (DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
            entidad = DtMod->MyTEntidades->fieldByName(QStringLiteral("RazonSocial"))
                          .asString()
                          .trimmed();
        if (DtMod->MyTSucursales->isActive() && !DtMod->MyTSucursales->isEmpty())
            sucursal
                = DtMod->MyTSucursales->fieldByName(QStringLiteral("Nombre")).asString().trimmed();
        etiqueta(cab, QStringLiteral("Entidad"),
            unir({ entidad, sucursal.isEmpty() ? QString() : QStringLiteral("- ") + sucursal }), 0,
            y, arialFont(11, true));
        // Moves the date to y = 20, below the entity line; in the other cases it stays at the top
        // of the band.
        y += kRenglon + 2;
    }
    // A fixed width of 160 starting at 558 ends exactly at the right edge, 718, and right
    // alignment then lines the date up with the margin.
    etiqueta(cab, QStringLiteral("Fecha"), QStringLiteral("Fecha : ") + hoy, kAncho - 160, y,
        arialFont(9), 160)
        ->align
        = Align::Right;

    Band &titulo = r.addBand(BandKind::Title, 34);
    etiqueta(titulo, QStringLiteral("QRLblTitulo"), r.title, 0, 6, arialFont(14, true));

    bandaDatos(r, QString(),
        { { QStringLiteral("Razón Social / Nombre :"), TextoCampo(e, "Nombre").trimmed() },
            { QStringLiteral("Condición IVA :"), TextoCampo(e, "CondIVA").trimmed() },
            { QStringLiteral("Tipo Doc. y Nro. :"), TextoCampo(e, "CUIT").trimmed() },
            { QStringLiteral("Fecha de Alta :"), FechaDDMMAAAA(FechaCampo(e, "FechaCreacion")) },
            { QStringLiteral("Categoría :"), TextoCampo(e, "Categoria").trimmed() },
            { QStringLiteral("Domicilio :"),
                unir({ TextoCampo(e, "Direccion").trimmed(), TextoCampo(e, "Localidad").trimmed(),
                    TextoCampo(e, "Provincia").trimmed() }) },
            { QStringLiteral("Telefenos :"),
                unir({ TextoCampo(e, "Telefono").trimmed(), TextoCampo(e, "Telefono2").trimmed(),
                    TextoCampo(e, "Telefono3").trimmed() }) },
            { QStringLiteral("E-Mail :"), TextoCampo(e, "Email").trimmed() },
            { QStringLiteral("Fecha Ult.Mov. :"), FechaDDMMAAAA(FechaCampo(e, "FechaUltimaOper")) },
            { QStringLiteral("Contacto :"),
                unir({ TextoCampo(e, "Contacto").trimmed(),
                    TextoCampo(e, "Contacto2").trimmed() }) },
            { QStringLiteral("Cuenta Bancaria :"), TextoCampo(e, "CuentaBancaria").trimmed() },
            { QStringLiteral("Clase :"), TextoCampo(e, "ClaseDescrip").trimmed() } });

    // Empty when there is no auxiliary row, so the labour tests below need no check of their own
    // for it.
    const QString situacion = hayAux ? TextoCampo(a, "LaboralSituacion").trimmed() : QString();
    // The block depends on marital status or a parent's name being filled in. A birth date or
    // nationality alone does not bring it out.
    if (hayAux
        && !(TextoCampo(a, "EstadoCivil").trimmed().isEmpty()
            && TextoCampo(a, "NombrePaterno").trimmed().isEmpty()
            && TextoCampo(a, "NombreMaterno").trimmed().isEmpty()))
        bandaDatos(r, QStringLiteral("Datos Personales"),
            { { QStringLiteral("Fecha de Nacimiento :"),
                  FechaDDMMAAAA(FechaCampo(a, "FNacimiento")) },
                { QStringLiteral("Nacionalidad :"), TextoCampo(a, "Nac").trimmed() },
                { QStringLiteral("Nombre Materno :"), TextoCampo(a, "NombreMaterno").trimmed() },
                { QStringLiteral("Fecha de Nacimiento Materno :"),
                    FechaDDMMAAAA(FechaCampo(a, "FNacimientoMaterno")) },
                { QStringLiteral("Nombre Paterno :"), TextoCampo(a, "NombrePaterno").trimmed() },
                { QStringLiteral("Fecha de Nacimiento Paterno :"),
                    FechaDDMMAAAA(FechaCampo(a, "FNacimientoPaterno")) },
                { QStringLiteral("Estado Civil :"), TextoCampo(a, "EstadoCivil").trimmed() } });
    if (!situacion.isEmpty())
        bandaDatos(r, QStringLiteral("Datos Laborales"),
            { { QStringLiteral("Situación Laboral :"), situacion } });
    // The comparison is exact, accents and case included, so editing this literal changes which
    // records get the employer block. A situation that matches neither this text nor the
    // self-employed one prints just its single line.
    if (situacion == QStringLiteral("Bajo relación de dependecia"))
        bandaDatos(r, QString(),
            { { QStringLiteral("Modo de contratación :"),
                  TextoCampo(a, "LaboralModoContrat").trimmed() },
                { QStringLiteral("Compania :"), TextoCampo(a, "LaboralCompania").trimmed() },
                { QStringLiteral("Categoria :"), TextoCampo(a, "LaboralCategoria").trimmed() },
                { QStringLiteral("Dirección :"),
                    unir({ TextoCampo(a, "LaboralDireccion").trimmed(),
                        TextoCampo(a, "LaboralProvincia").trimmed(),
                        TextoCampo(a, "LaboralLocalidad").trimmed() }) },
                { QStringLiteral("CUIT Compania :"),
                    TextoCampo(a, "LaboralCompaniaCUIT").trimmed() },
                { QStringLiteral("Nro. Legajo :"), TextoCampo(a, "LaboralNroLegajo").trimmed() },
                { QStringLiteral("Fecha de Ingreso :"),
                    FechaDDMMAAAA(FechaCampo(a, "LaboralFIngreso")) },
                { QStringLiteral("Antigüedad :"), TextoCampo(a, "LaboralAntiguedad").trimmed() },
                { QStringLiteral("Remuneración Total :"),
                    dosDecimales(TextoCampo(a, "LaboralRemuTotal").trimmed()) },
                { QStringLiteral("Remuneración Neta :"),
                    dosDecimales(TextoCampo(a, "LaboralRemuNeta").trimmed()) },
                { QStringLiteral("Nro. CUIL :"), TextoCampo(a, "LaboralCUIL").trimmed() },
                { QStringLiteral("Otros Ingresos permanentes :"),
                    TextoCampo(a, "LaboralOtrosIngPermanenteStr").trimmed() },
                { QStringLiteral("Otros Ingresos :"),
                    dosDecimales(TextoCampo(a, "LaboralOtrosIngresos").trimmed()) },
                { QStringLiteral("Domicilio donde trabaja :"),
                    unir({ TextoCampo(a, "LaboralDomicilioLaboral").trimmed(),
                        TextoCampo(a, "LaboralProvinciaLaboral").trimmed(),
                        TextoCampo(a, "LaboralLocalidadLaboral").trimmed() }) },
                { QStringLiteral("Telefeno :"), TextoCampo(a, "LaboralTelefonoLaboral").trimmed() },
                { QStringLiteral("Cod.Postal :"),
                    TextoCampo(a, "LaboralCodPostalLaboral").trimmed() } });
    else if (situacion == QStringLiteral("Autónomo"))
        bandaDatos(r, QString(),
            { { QStringLiteral("Condición IVA :"), TextoCampo(a, "CondIVAAutonomo").trimmed() },
                { QStringLiteral("Tipo de Actividad :"),
                    TextoCampo(a, "LaboralAutoTipoActividad").trimmed() },
                { QStringLiteral("Establecido desde :"),
                    FechaDDMMAAAA(FechaCampo(a, "LaboralAutoInicAct")) },
                { QStringLiteral("Ramo o Profesión :"),
                    TextoCampo(a, "LaboralAutoRamoProf").trimmed() },
                { QStringLiteral("Ingreso Mensual :"),
                    dosDecimales(TextoCampo(a, "LaboralAutoIngresoMensual").trimmed()) } });

    // Additional lines: each at its own position, the empty ones not printed.
    bool hayLineas = false;
    for (const QString &l : lineas)
        hayLineas = hayLineas || !l.trimmed().isEmpty();
    if (hayLineas) {
        // Room for ten rows is reserved even if one line is filled in: 10 * 18 + 12 = 192.
        Band &adc = r.addBand(BandKind::Detail, 10 * kRenglon + 12);
        // Stops at ten lines or at the end of a shorter list. The position comes from the index,
        // so the third line is at 6 + 2 * 18 = 42 whether or not the first two are empty.
        for (int i = 0; i < 10 && i < lineas.size(); ++i) {
            auto *l = etiqueta(adc, QStringLiteral("QRLblDAdc%1").arg(i + 1), lineas[i].left(120),
                0, 6 + i * kRenglon, arialFont(9));
            l->visible = !lineas[i].trimmed().isEmpty();
        }
    }
    if (firma) {
        // The dotted line is at y = 50 and its caption one row lower, at 68. The caption ends at
        // 86, inside the band's 90, and the space above is left for signing.
        Band &f = r.addBand(BandKind::Summary, 90);
        auto *linea = f.add<Label>();
        linea->name = QStringLiteral("LineaFirma");
        linea->text = QString(40, u'.');
        linea->font = arialFont(9);
        linea->rect = QRectF(kAncho - 260, 50, 240, kRenglon);
        linea->autoSize = false;
        linea->align = Align::Center;
        auto *ley = etiqueta(f, QStringLiteral("Firma"), QStringLiteral("Firma y Aclaración"),
            kAncho - 260, 50 + kRenglon, arialFont(9), 240);
        ley->align = Align::Center;
    }
    // Called last, when the report already holds its other bands. If it returns true the sheet is
    // finished and gets no program line; if it returns false the footer below is still added.
    if (encabezadoComun && ServiciosExternosEmpresas().ArmarEncabezadoListado(r))
        return true;
    if (conEncabezado) {
        Band &pie = r.addBand(BandKind::PageFooter, kRenglon + 4);
        etiqueta(pie, QStringLiteral("Programa"),
            QStringLiteral("Corvanta - Sistema de Gestión ")
                + QCoreApplication::applicationVersion(),
            0, 2, arialFont(7));
    }
    return true;
}

// Passes an empty list, so the band of additional lines is not created.
void ImprimirDatosEmpresa(qint64 idEmpresa, bool firma)
{
    Report r;
    if (ArmarDatosEmpresa(r, idEmpresa, {}, firma, true))
        r.preview(1);
}

// Without the listing header the top band carries just the date, and the program line at the foot
// is left out as well.
void ImprimirDatosEmpresaProyecto(qint64 idEmpresa, const QStringList &lineas, bool firma)
{
    Report r;
    if (ArmarDatosEmpresa(r, idEmpresa, lineas, firma, false))
        r.preview(1);
}
