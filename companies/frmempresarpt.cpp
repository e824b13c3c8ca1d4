#include "companies/frmempresarpt.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QDate>
#include <memory>

using namespace platform::report;

namespace {

constexpr double kAncho = 718; // A4 width less the margins, in report pixels
constexpr double kRenglon = 18;
constexpr double kColValor = 190;

QFont fuente(double puntos, bool negrita = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

Label *etiqueta(Band &b, const QString &nombre, const QString &texto, double x, double y,
    const QFont &f, double ancho = 0)
{
    auto *l = b.add<Label>();
    l->name = nombre;
    l->text = texto;
    l->font = f;
    l->rect = QRectF(x, y, ancho > 0 ? ancho : kAncho - x, kRenglon);
    l->autoSize = ancho <= 0;
    return l;
}

// A band of "Leyenda : valor" rows; rows with an empty caption continue the line above.
Band &bandaDatos(Report &r, const QString &titulo, const QList<QPair<QString, QString>> &filas)
{
    const double cab = titulo.isEmpty() ? 0 : kRenglon + 6;
    Band &b = r.addBand(BandKind::Detail, cab + filas.size() * kRenglon + 8);
    if (!titulo.isEmpty()) {
        etiqueta(b, QStringLiteral("Titulo"), titulo, 0, 2, fuente(10, true));
        auto *linea = b.add<Shape>();
        linea->rect = QRectF(0, kRenglon + 2, kAncho, 0.5);
        linea->fill = Qt::black;
    }
    double y = cab;
    for (const auto &[leyenda, valor] : filas) {
        etiqueta(b, leyenda, leyenda, 0, y, fuente(9, true), kColValor - 6);
        etiqueta(b, leyenda + QStringLiteral("_valor"), valor, kColValor, y, fuente(9));
        y += kRenglon;
    }
    return b;
}

QString texto(const platform::Query &q, const char *campo)
{
    const platform::Field *f = q.findField(QLatin1String(campo));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

QString fecha(const platform::Query &q, const char *campo)
{
    const platform::Field *f = q.findField(QLatin1String(campo));
    const QDate d = f && !f->isNull() ? f->asDate() : QDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString importe(const platform::Query &q, const char *campo)
{
    const QString t = texto(q, campo);
    if (t.isEmpty())
        return t;
    const QString ent = t.section(u'.', 0, 0),
                  dec = (t.section(u'.', 1) + QStringLiteral("00")).left(2);
    return ent + u',' + dec;
}

QString unir(std::initializer_list<QString> partes)
{
    QStringList r;
    for (const QString &p : partes)
        if (!p.isEmpty())
            r << p;
    return r.join(u' ');
}

} // namespace

bool ArmarDatosEmpresa(
    Report &r, qint64 idEmpresa, const QStringList &lineas, bool firma, bool conEncabezado)
{
    if (idEmpresa == 0 || !DtModConectado())
        return false;
    auto emp = ConsultaDtMod({ QStringLiteral("SELECT *, "),
        QStringLiteral("       GetCategoriaEmpresa(Id_Empresa)AS Categoria,"),
        QStringLiteral("       kztables.GetNomCondIVAVur(CodCondIVA)AS CondIVA,"),
        QStringLiteral("       (SELECT C.Nombre FROM Empresas_Clases AS C"),
        QStringLiteral("        WHERE (C.Tipo = E.Clase)AND(C.Id_Entidad = E.Id_Entidad) LIMIT "
                       "1)AS ClaseDescrip"),
        QStringLiteral("FROM EMPRESAS AS E"), QStringLiteral("WHERE (Id_Empresa = :IdEmp)") });
    emp->paramByName(QStringLiteral("IdEmp")).setAsInteger(idEmpresa);
    emp->open();
    if (emp->isEmpty())
        return false;
    auto aux = ConsultaDtMod({ QStringLiteral("SELECT *,"),
        QStringLiteral("       kztables.GetPais(IdNacionalidad)AS Nac,"),
        QStringLiteral(
            "       IF(LaboralOtrosIngPermanente, 'SI', 'NO')AS LaboralOtrosIngPermanenteStr,"),
        QStringLiteral("       kztables.GetNomCondIVAVur(LaboralAutoCodCondIVA)AS CondIVAAutonomo"),
        QStringLiteral("FROM EmpresasAux"), QStringLiteral("WHERE (Id_Emp = :IdEmp)") });
    aux->paramByName(QStringLiteral("IdEmp")).setAsInteger(idEmpresa);
    aux->open();
    const platform::Query &e = *emp;
    const platform::Query &a = *aux;
    const bool hayAux = !aux->isEmpty();

    r.title = QStringLiteral("Datos de ") + texto(e, "Codigo") + QStringLiteral(" - ")
        + texto(e, "Nombre");
    r.margins = QMarginsF(38, 38, 38, 38);

    // Page header: the listing header when asked, and the date.
    const QString hoy = FechaAQDate(GetFechaHoraServidor()).toString(QStringLiteral("dd/MM/yyyy"));
    // The common listing title, when the printing layer provides it, goes in this band at the end.
    const bool encabezadoComun
        = conEncabezado && ServiciosExternosEmpresas().ArmarEncabezadoListado.isProvided();
    Band &cab = r.addBand(BandKind::PageHeader,
        encabezadoComun ? 65 : (conEncabezado ? 2 * kRenglon + 10 : kRenglon + 6));
    double y = 0;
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
            y, fuente(11, true));
        y += kRenglon + 2;
    }
    etiqueta(cab, QStringLiteral("Fecha"), QStringLiteral("Fecha : ") + hoy, kAncho - 160, y,
        fuente(9), 160)
        ->align
        = Align::Right;

    Band &titulo = r.addBand(BandKind::Title, 34);
    etiqueta(titulo, QStringLiteral("QRLblTitulo"), r.title, 0, 6, fuente(14, true));

    bandaDatos(r, QString(),
        { { QStringLiteral("Razón Social / Nombre :"), texto(e, "Nombre") },
            { QStringLiteral("Condición IVA :"), texto(e, "CondIVA") },
            { QStringLiteral("Tipo Doc. y Nro. :"), texto(e, "CUIT") },
            { QStringLiteral("Fecha de Alta :"), fecha(e, "FechaCreacion") },
            { QStringLiteral("Categoría :"), texto(e, "Categoria") },
            { QStringLiteral("Domicilio :"),
                unir({ texto(e, "Direccion"), texto(e, "Localidad"), texto(e, "Provincia") }) },
            { QStringLiteral("Telefenos :"),
                unir({ texto(e, "Telefono"), texto(e, "Telefono2"), texto(e, "Telefono3") }) },
            { QStringLiteral("E-Mail :"), texto(e, "Email") },
            { QStringLiteral("Fecha Ult.Mov. :"), fecha(e, "FechaUltimaOper") },
            { QStringLiteral("Contacto :"), unir({ texto(e, "Contacto"), texto(e, "Contacto2") }) },
            { QStringLiteral("Cuenta Bancaria :"), texto(e, "CuentaBancaria") },
            { QStringLiteral("Clase :"), texto(e, "ClaseDescrip") } });

    const QString situacion = hayAux ? texto(a, "LaboralSituacion") : QString();
    if (hayAux
        && !(texto(a, "EstadoCivil").isEmpty() && texto(a, "NombrePaterno").isEmpty()
            && texto(a, "NombreMaterno").isEmpty()))
        bandaDatos(r, QStringLiteral("Datos Personales"),
            { { QStringLiteral("Fecha de Nacimiento :"), fecha(a, "FNacimiento") },
                { QStringLiteral("Nacionalidad :"), texto(a, "Nac") },
                { QStringLiteral("Nombre Materno :"), texto(a, "NombreMaterno") },
                { QStringLiteral("Fecha de Nacimiento Materno :"), fecha(a, "FNacimientoMaterno") },
                { QStringLiteral("Nombre Paterno :"), texto(a, "NombrePaterno") },
                { QStringLiteral("Fecha de Nacimiento Paterno :"), fecha(a, "FNacimientoPaterno") },
                { QStringLiteral("Estado Civil :"), texto(a, "EstadoCivil") } });
    if (!situacion.isEmpty())
        bandaDatos(r, QStringLiteral("Datos Laborales"),
            { { QStringLiteral("Situación Laboral :"), situacion } });
    if (situacion == QStringLiteral("Bajo relación de dependecia"))
        bandaDatos(r, QString(),
            { { QStringLiteral("Modo de contratación :"), texto(a, "LaboralModoContrat") },
                { QStringLiteral("Compania :"), texto(a, "LaboralCompania") },
                { QStringLiteral("Categoria :"), texto(a, "LaboralCategoria") },
                { QStringLiteral("Dirección :"),
                    unir({ texto(a, "LaboralDireccion"), texto(a, "LaboralProvincia"),
                        texto(a, "LaboralLocalidad") }) },
                { QStringLiteral("CUIT Compania :"), texto(a, "LaboralCompaniaCUIT") },
                { QStringLiteral("Nro. Legajo :"), texto(a, "LaboralNroLegajo") },
                { QStringLiteral("Fecha de Ingreso :"), fecha(a, "LaboralFIngreso") },
                { QStringLiteral("Antigüedad :"), texto(a, "LaboralAntiguedad") },
                { QStringLiteral("Remuneración Total :"), importe(a, "LaboralRemuTotal") },
                { QStringLiteral("Remuneración Neta :"), importe(a, "LaboralRemuNeta") },
                { QStringLiteral("Nro. CUIL :"), texto(a, "LaboralCUIL") },
                { QStringLiteral("Otros Ingresos permanentes :"),
                    texto(a, "LaboralOtrosIngPermanenteStr") },
                { QStringLiteral("Otros Ingresos :"), importe(a, "LaboralOtrosIngresos") },
                { QStringLiteral("Domicilio donde trabaja :"),
                    unir({ texto(a, "LaboralDomicilioLaboral"), texto(a, "LaboralProvinciaLaboral"),
                        texto(a, "LaboralLocalidadLaboral") }) },
                { QStringLiteral("Telefeno :"), texto(a, "LaboralTelefonoLaboral") },
                { QStringLiteral("Cod.Postal :"), texto(a, "LaboralCodPostalLaboral") } });
    else if (situacion == QStringLiteral("Autónomo"))
        bandaDatos(r, QString(),
            { { QStringLiteral("Condición IVA :"), texto(a, "CondIVAAutonomo") },
                { QStringLiteral("Tipo de Actividad :"), texto(a, "LaboralAutoTipoActividad") },
                { QStringLiteral("Establecido desde :"), fecha(a, "LaboralAutoInicAct") },
                { QStringLiteral("Ramo o Profesión :"), texto(a, "LaboralAutoRamoProf") },
                { QStringLiteral("Ingreso Mensual :"), importe(a, "LaboralAutoIngresoMensual") } });

    // Additional lines: each at its own position, the empty ones not printed.
    bool hayLineas = false;
    for (const QString &l : lineas)
        hayLineas = hayLineas || !l.trimmed().isEmpty();
    if (hayLineas) {
        Band &adc = r.addBand(BandKind::Detail, 10 * kRenglon + 12);
        for (int i = 0; i < 10 && i < lineas.size(); ++i) {
            auto *l = etiqueta(adc, QStringLiteral("QRLblDAdc%1").arg(i + 1), lineas[i].left(120),
                0, 6 + i * kRenglon, fuente(9));
            l->visible = !lineas[i].trimmed().isEmpty();
        }
    }
    if (firma) {
        Band &f = r.addBand(BandKind::Summary, 90);
        auto *linea = f.add<Label>();
        linea->name = QStringLiteral("LineaFirma");
        linea->text = QString(40, u'.');
        linea->font = fuente(9);
        linea->rect = QRectF(kAncho - 260, 50, 240, kRenglon);
        linea->autoSize = false;
        linea->align = Align::Center;
        auto *ley = etiqueta(f, QStringLiteral("Firma"), QStringLiteral("Firma y Aclaración"),
            kAncho - 260, 50 + kRenglon, fuente(9), 240);
        ley->align = Align::Center;
    }
    if (encabezadoComun && ServiciosExternosEmpresas().ArmarEncabezadoListado(r))
        return true;
    if (conEncabezado) {
        Band &pie = r.addBand(BandKind::PageFooter, kRenglon + 4);
        etiqueta(pie, QStringLiteral("Programa"),
            QStringLiteral("Corvanta - Sistema de Gestión ")
                + QCoreApplication::applicationVersion(),
            0, 2, fuente(7));
    }
    return true;
}

void ImprimirDatosEmpresa(qint64 idEmpresa, bool firma)
{
    Report r;
    if (ArmarDatosEmpresa(r, idEmpresa, {}, firma, true))
        r.preview(1);
}

void ImprimirDatosEmpresaProyecto(qint64 idEmpresa, const QStringList &lineas, bool firma)
{
    Report r;
    if (ArmarDatosEmpresa(r, idEmpresa, lineas, firma, false))
        r.preview(1);
}
