#pragma once
// A company database for voucher prints: entity 5 (a registered taxpayer) with its branch 1 and
// point of sale 3 ("0003", paper type 7), the voucher store and the article module connected,
// a workstation of the test's own whose layout folders are `puesto.carpeta()` and whose PDF
// folder is `carpetaPDF()`, and helpers that store vouchers with their companion rows.

#include "articles/dtmodarticulos.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/kzini.h"
#include "foundation/kzwinregentidad.h"
#include "printing/descripcionformulario.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/kzforms.h"
#include "printing/variablesformulario.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/printing/puesto_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/sesiondtmod.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDir>
#include <QFile>
#include <functional>

// Readable failures of QString comparisons (once, whichever test header brings it first).
#ifndef CORVANTA_PRINTTO_QSTRING
#define CORVANTA_PRINTTO_QSTRING
static inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

namespace impresion {

// The value of a print variable in slot r, trimmed.
inline QString ValorVariable(const QString &nombre, int r = 1)
{
    return VariableFormularioPorNombre(nombre)->Valor(r).trimmed();
}

// A layout written in the readable description format, saved as `ruta`.
inline void GuardarLayoutDescrito(const QString &ruta, const QString &descripcion)
{
    TRFormularioFrm f;
    QString error;
    ASSERT_TRUE(LeerDescripcionFormulario(descripcion, {}, f, &error)) << error.toStdString();
    archivos::escribir(ruta, EscribirRegistroFrm(f, TVersionFrm::V21));
}

// Checks the PDF is there and, with CORVANTA_PDF_DESTINO set, copies it there as nombre.pdf to be
// looked at.
inline void GuardarCopiaPdf(const QString &pdf, const QString &nombre)
{
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    const QByteArray destino = qgetenv("CORVANTA_PDF_DESTINO");
    if (destino.isEmpty())
        return;
    const QString copia = QString::fromLocal8Bit(destino) + QLatin1Char('/') + nombre + ".pdf";
    QFile::remove(copia);
    QFile::copy(pdf, copia);
}

constexpr qint64 kEntidad = 5;
constexpr qint32 kPtoVta = 3;

class ImpresionTest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, NombreFantasia, CodCondIVA, "
             "NroIBrut, FechaInicAct, Web) VALUES (5, '30712345678', 'Brindlecast S.R.L.', "
             "'Ferretería Brindle', 2, '901-123456-7', '2015-04-01', 'brindlecast.com.ar')");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Titulo1, Titulo2, Titulo3, "
             "Direccion, Localidad, CodigoProvincia, CodPostal, Telefono, LineaEspecial1, "
             "PreguntaCantidadCopias, DecimalesPrecios, DecimalesUnidades, DecimalesPiezas) VALUES "
             "(1, 5, 'Casa Central', 'Ferretería industrial', 'Bulonería', 'Herramientas', "
             "'Av. Corrientes 1234', 'CABA', 1, 'C1043', '4321-0000', 'Agente de percepción IIBB', "
             "FALSE, 2, 3, 1)");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, "
             "TipoPapel, RemitoEmiteGuiaT, Estado) VALUES (3, 5, 1, '0003', 7, FALSE, 20)");
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, NombreFantasia, FAX, "
             "EMail, PaginaWeb, Rubro) VALUES (77, 5, 'C77', 'Ferretería Núñez', 'El Tornillo', "
             "'4000-1111', 'compras@nunez.com.ar', 'nunez.com.ar', 'Ferreterías')");
    }
    void SetUp() override
    {
        DtModSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
        ASSERT_TRUE(PosicionarSucursal(1));
        InicializarTiposComprobantes(2, false, true);
        InicializarRegSucursal(1, kEntidad);
        SetDefaultFormsPath(puesto.carpeta());
        InicializarRegPtoVta(kPtoVta, kEntidad);
        SetFormsPath(kPtoVta, puesto.carpeta());
        SetPDFPath(kPtoVta, carpetaPDF());
        QDir().mkpath(puesto.carpeta());
        QDir().mkpath(carpetaPDF());
    }
    void TearDown() override
    {
        if (m_iniCambiado) {
            IniFileName = m_iniAnterior;
            IniSeccion = m_seccionAnterior;
        }
        LiberarDtModComprobantesImpGral();
        FormularioCargado = false;
        ArchivoFormulario.clear();
        LimpiarTiposComprobantes();
        DtModSessionTest::TearDown();
    }

    // A workstation ini file of the test's own (main section "Corvanta").
    void ini(const QByteArray &contenido)
    {
        if (!m_iniCambiado) {
            m_iniAnterior = IniFileName;
            m_seccionAnterior = IniSeccion;
            m_iniCambiado = true;
        }
        IniFileName = puesto.dir.filePath(QStringLiteral("corvanta.ini"));
        IniSeccion = QStringLiteral("Corvanta");
        archivos::escribir(IniFileName, contenido);
    }

    QString carpetaPDF() const { return puesto.dir.filePath(QStringLiteral("pdf")); }

    // A stored voucher of point of sale 3 to customer 77; `ajustar` changes the record before it
    // is stored.
    qint32 guardarComprobante(quint8 tipo, const QString &numero, const QString &nombre,
        const std::function<void(TRComprobante &)> &ajustar = {})
    {
        TRComprobante c;
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = kPtoVta;
        c.TipoComprobante = tipo;
        c.NroPtoVta = QStringLiteral("0003");
        c.NroComprobante = numero;
        c.Fecha = QDateAFecha(QDate(2026, 12, 14));
        c.IdEmpresa = 77;
        c.CodigoEmpresa = QStringLiteral("C77");
        c.NombreEmpresa = nombre;
        c.Usuario = QStringLiteral("cajero");
        if (ajustar)
            ajustar(c);
        MsjGuion guion;
        EXPECT_TRUE(InsertarComprobante(c));
        EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
        ultimo = c;
        return c.IdComprobante;
    }

    // The companion header row; `columnas`/`valores` add or override columns (SQL literals).
    void guardarCalculo(qint32 id, quint8 tipo, const QString &numero, const QString &columnas = {},
        const QString &valores = {})
    {
        exec(QStringLiteral(
            "INSERT INTO ComprobantesCalc (Id_Comp, Id_Entidad, Id_PtoVta, Tipo, NroPtoVta, "
            "Numero, FECHA_y_Hora, VENCE, Id_Empresa, CodEmpresa, EmpresaNombre, CUIT, "
            "TipoDocEmpresa, CodCondIVA, DIRECCION, LOCALIDAD, PROVINCIA, CODPOSTAL, Id_Pais%1) "
            "VALUES (%2, 5, 3, %3, '0003', '%4', '2026-12-14 10:30:15', '2027-01-13', 77, 'C77', "
            "'Ferretería Núñez', '20-12345678-6', 80, 2, 'Belgrano 55', 'Rosario', 'Santa Fe', "
            "'2000', 200%5)")
                 .arg(columnas.isEmpty() ? QString() : QStringLiteral(", ") + columnas)
                 .arg(id)
                 .arg(tipo)
                 .arg(numero)
                 .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }

    TRComprobante ultimo;
    PuestoFormularios puesto;

private:
    bool m_iniCambiado = false;
    QString m_iniAnterior, m_seccionAnterior;
};

} // namespace impresion
