// The journal-entry export read back byte by byte at its fixed positions: the header and detail
// files of a few entries, a second export appended, a failed detail file leaving both as they
// were, an amount too wide and a missing customer code refused.

#include "accounting/exportacionasientos.h"
#include "accounting/pantalla/exportarasientos.h"
#include "accounting/pantalla/frmcontabasientosmuestra.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "platform/datagrid.h"
#include "tests/accounting/contab_prueba.h"
#include "tests/foundation/dialogos_prueba.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

const QString kConcepto = QStringLiteral(
    "venta de mercadería a crédito según factura número 0001-00001234 del mes de marzo");

class ExportacionAsientosTest : public ContabTest
{
protected:
    void SetUp() override
    {
        ContabTest::SetUp();
        if (HasFatalFailure())
            return;
        activarEjercicio();
        // An ini file of the test's own, beside a program in a temporary folder.
        ASSERT_TRUE(m_ini.isValid());
        FijarRutaPrograma(m_ini.filePath(QStringLiteral("Corvanta")));
        InicializarIni();
        ASSERT_TRUE(
            EscribirIniString(kSeccionIniContabilidad, kIniCodigoCliente, QStringLiteral("C001")));
        ASSERT_TRUE(
            EscribirIniString(kSeccionIniContabilidad, kIniUsuario, QStringLiteral("contador")));
        exec("INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, Descripcion) VALUES "
             "(11, 5, '1110101', 'Caja'), (41, 5, '4110001', 'Ventas'), (21, 5, '2130001', "
             "'IVA DF')");
        asientoEscrito(1, 7, "2026-03-15", kConcepto,
            { { 11, "1500", "0" }, { 41, "0", "1489.5" }, { 21, "0", "10.5" } });
        asientoEscrito(2, 8, "2026-03-16", QStringLiteral("Ajuste"),
            { { 11, "0.25", "0" }, { 41, "0", "0" }, { 21, "0", "0.25" } });
    }
    void TearDown() override
    {
        FinalizarIni();
        FijarRutaPrograma(QString());
        ContabTest::TearDown();
    }
    QTemporaryDir m_ini;
    // The folder of the export and the two files the customer code names there.
    QTemporaryDir m_salida;
    const QString m_cabecera = m_salida.filePath(QStringLiteral("C001 Asientos1.exp"));
    const QString m_detalle = m_salida.filePath(QStringLiteral("C001 Asientos2.exp"));
    // What the export told, without the file choice.
    static QStringList avisos(const MsjGuion &guion)
    {
        QStringList r;
        for (const MsjPedido &p : guion.pedidos())
            if (p.tipo != MsjTipo::GuardarArchivo)
                r << p.texto;
        return r;
    }
    static QByteArray leer(const QString &archivo)
    {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    // The export from the window's routine: the entries picked in the list, the file chosen.
    void exportar(const QString &archivo, MsjGuion &guion)
    {
        elegirTodos();
        guion.elegirArchivo(archivo);
        ExportarAsientosTexto();
    }
    // The entry list, when it shows, queried and every entry picked.
    static void elegirTodos()
    {
        AlMostrarse<TFrmContabAsientosMuestra>([](TFrmContabAsientosMuestra *f) {
            QTest::mouseClick(f->BtnConsultar, Qt::LeftButton);
            f->Grilla->selectAll();
            QTest::keyClick(f, Qt::Key_F2);
        });
    }
};

TEST_F(ExportacionAsientosTest, BothFilesHoldTheFieldsAtTheirPositionsAndGrowWithEachExport)
{
    MsjGuion guion;
    exportar(m_cabecera, guion);
    EXPECT_EQ(avisos(guion), QStringList { "Archivo de Exportación generado con exíto." });
    ASSERT_EQ(guion.pedidos().front().tipo, MsjTipo::GuardarArchivo);
    EXPECT_EQ(guion.pedidos().front().propuesto, "C001 Asientos1.exp");
    const QByteArray c = leer(m_cabecera);
    const QByteArray d = leer(m_detalle);
    const QList<QByteArray> lineasC = c.split('\n');
    ASSERT_EQ(lineasC.size(), 3) << c.toStdString(); // two lines and the empty end
    EXPECT_TRUE(lineasC[2].isEmpty());
    EXPECT_EQ(c.count("\r\n"), 2);

    // Header: 133 bytes and CR LF; the concept cut to 52, ASCII letters upper-cased, accented
    // letters as they are, in Windows-1252.
    const QByteArray h = lineasC[0];
    ASSERT_EQ(h.size(), 134);
    EXPECT_EQ(h.right(1), "\r");
    struct Campo
    {
        int posicion, ancho;
        QByteArray valor;
    };
    const QByteArray conceptoEsperado = QByteArray("VENTA DE MERCADER\xed"
                                                   "A A CR\xe9"
                                                   "DITO SEG\xfa"
                                                   "N FACTURA N\xfa"
                                                   "MERO 0");
    const Campo cabeceraCampos[] = {
        { 1, 4, "C001" },
        { 5, 25, QByteArray("INT7").leftJustified(25, ' ') },
        { 30, 10, "15/03/2026" },
        { 40, 52, conceptoEsperado },
        { 92, 17, "2001 40          " },
        { 109, 17, QByteArray("contador").leftJustified(17, ' ') },
        { 126, 8, "0       " },
    };
    for (const Campo &f : cabeceraCampos)
        EXPECT_EQ(h.mid(f.posicion - 1, f.ancho), f.valor) << f.posicion;
    EXPECT_EQ(lineasC[1].mid(4, 25), QByteArray("INT8").leftJustified(25, ' '));
    EXPECT_EQ(lineasC[1].mid(39, 52), QByteArray("AJUSTE").leftJustified(52, ' '));

    // Detail: one line per entry line, numbered by its slot.
    const QList<QByteArray> lineasD = d.split('\n');
    ASSERT_EQ(lineasD.size(), 7) << d.toStdString();
    struct Renglon
    {
        const char *nro, *renglon, *cuenta, *fecha, *signo, *importe;
    };
    const Renglon renglones[] = {
        { "INT7", "1", "PDC1110101", "15/03/2026", " 1", "1500" },
        { "INT7", "2", "PDC4110001", "15/03/2026", "-1", "1489.5" },
        { "INT7", "3", "PDC2130001", "15/03/2026", "-1", "10.5" },
        { "INT8", "1", "PDC1110101", "16/03/2026", " 1", "0.25" },
        { "INT8", "2", "PDC4110001", "16/03/2026", "-1", "0" }, // both zero: a credit of 0
        { "INT8", "3", "PDC2130001", "16/03/2026", "-1", "0.25" },
    };
    const QByteArray cero21 = QByteArray("0").rightJustified(21, ' ');
    for (int i = 0; i < 6; ++i) {
        const QByteArray &l = lineasD[i];
        const Renglon &r = renglones[i];
        ASSERT_EQ(l.size(), 295) << i;
        EXPECT_EQ(l.right(1), "\r") << i;
        const Campo campos[] = {
            { 1, 4, "C001" },
            { 5, 19, QByteArray(r.nro).leftJustified(19, ' ') },
            { 24, 12, QByteArray(r.renglon).leftJustified(12, ' ') },
            { 36, 18, QByteArray(r.cuenta).leftJustified(18, ' ') },
            { 54, 10, r.fecha },
            { 64, 10, r.fecha },
            { 74, 44, QByteArray(44, ' ') },
            { 118, 2, r.signo },
            { 120, 24, QByteArray("0").rightJustified(24, ' ') },
            { 144, 21, cero21 },
            { 165, 21, cero21 },
            { 186, 21, cero21 },
            { 207, 21, cero21 },
            { 228, 21, QByteArray(r.importe).rightJustified(21, ' ') },
            { 249, 21, cero21 },
            { 270, 21, cero21 },
            { 291, 4, "    " },
        };
        for (const Campo &f : campos)
            EXPECT_EQ(l.mid(f.posicion - 1, f.ancho), f.valor) << i << " @" << f.posicion;
    }

    // A second export is appended to both.
    exportar(m_cabecera, guion);
    EXPECT_EQ(leer(m_cabecera), c + c);
    EXPECT_EQ(leer(m_detalle), d + d);

    // Widths are bytes of the file: a character that takes two units in memory and one '?' in
    // the code page keeps the line at its width.
    TConfigExportacionAsientos config;
    QString motivo;
    ASSERT_TRUE(LeerConfigExportacionAsientos(config, motivo));
    TAsientoConDetalle a;
    a.A.NroAsiento = 9;
    a.A.Fecha = QDateAFecha(QDate(2026, 3, 17));
    a.A.Concepto = QStringLiteral("Ajuste \U0001F642 de caja");
    QByteArray linea;
    QList<QByteArray> lineas;
    ASSERT_TRUE(LineasExportacionAsiento(config, a, linea, lineas, motivo));
    EXPECT_EQ(linea.size(), 133);
    EXPECT_EQ(linea.mid(39, 52), QByteArray("AJUSTE ? DE CAJA").leftJustified(52, ' '));
}

TEST_F(ExportacionAsientosTest, AFailedDetailFileLeavesBothFilesAsTheyWere)
{
    MsjGuion guion;
    exportar(m_cabecera, guion);
    const QByteArray c = leer(m_cabecera);
    ASSERT_TRUE(QFile::remove(m_detalle));
    // The detail file cannot be written: a folder stands in its place.
    ASSERT_TRUE(QDir(m_salida.path()).mkdir(QStringLiteral("C001 Asientos2.exp")));
    guion.limpiar();
    exportar(m_cabecera, guion);
    ASSERT_EQ(avisos(guion).size(), 1);
    EXPECT_TRUE(avisos(guion).first().contains(QStringLiteral("No se exportó nada")))
        << avisos(guion).first().toStdString();
    EXPECT_EQ(leer(m_cabecera), c);
    EXPECT_TRUE(QFileInfo(m_detalle).isDir());

    // Without a previous header file, the failure leaves none.
    QFile::remove(m_cabecera);
    guion.limpiar();
    exportar(m_cabecera, guion);
    EXPECT_FALSE(QFile::exists(m_cabecera));

    // The detail file's own name chosen for the header: refused before anything is written.
    ASSERT_TRUE(QDir(m_salida.path()).rmdir(QStringLiteral("C001 Asientos2.exp")));
    guion.limpiar();
    exportar(m_detalle, guion);
    ASSERT_EQ(avisos(guion).size(), 1);
    EXPECT_TRUE(avisos(guion).first().startsWith(
        QStringLiteral("El archivo de cabecera no puede ser el de detalle")))
        << avisos(guion).first().toStdString();
    EXPECT_FALSE(QFile::exists(m_detalle));
}

TEST_F(ExportacionAsientosTest, WhatCannotBeExportedIsRefusedBeforeAnyFileIsTouched)
{
    TConfigExportacionAsientos config;
    QString motivo;
    ASSERT_TRUE(LeerConfigExportacionAsientos(config, motivo));
    TExportacionAsientos e;

    // An amount wider than its 21 characters.
    exec("UPDATE ContabAsientosDetalle SET ValorHaber = -12345678901.123456789 WHERE "
         "Id_CuentaContab = 21 AND Id_Asiento = 1");
    EXPECT_FALSE(ArmarExportacionAsientos(config, QStringLiteral("1,2"), e, motivo));
    EXPECT_EQ(motivo,
        "El importe -12345678901.123456789 del renglón 3 del Asiento 7 no entra en los 21 "
        "caracteres de su campo: no se exportó nada.");
    // The widest that fits is written whole.
    exec("UPDATE ContabAsientosDetalle SET ValorHaber = 12345678901.123456789 WHERE "
         "Id_CuentaContab = 21 AND Id_Asiento = 1");
    ASSERT_TRUE(ArmarExportacionAsientos(config, QStringLiteral("1"), e, motivo));
    EXPECT_EQ(e.Detalle.split('\n')[2].mid(227, 21), "12345678901.123456789");

    // An entry that cannot be loaded (more lines than an entry holds).
    QStringList valores;
    for (int i = 0; i < 256; ++i)
        valores << QStringLiteral("(5, 1, '2026-03-20', 3, 11, 1, 0)");
    exec("INSERT INTO ContabAsientos (Id_Asiento, Id_Entidad, Id_Ejercicio, Fecha, NroAsiento) "
         "VALUES (3, 5, 1, '2026-03-20', 9)");
    exec("INSERT INTO ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, Fecha, Id_Asiento, "
         "Id_CuentaContab, ValorDebe, ValorHaber) VALUES "
        + valores.join(u','));
    MsjGuion guion;
    elegirTodos();
    ExportarAsientosTexto();
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().startsWith(QStringLiteral("No se pudo leer el Asiento")))
        << guion.textos().first().toStdString();
    EXPECT_EQ(guion.sinGuion(), 0); // no file was asked for
    EXPECT_FALSE(QFile::exists(m_cabecera));

    // Without a customer code the export does not start, and says which key.
    EscribirIniString(kSeccionIniContabilidad, kIniCodigoCliente, QString());
    guion.limpiar();
    ExportarAsientosTexto();
    EXPECT_EQ(guion.textos(),
        QStringList { "Falta el código de cliente del sistema contable: indíquelo en "
                      "\"ExportacionCodigoCliente\" de la sección [Contabilidad] del archivo de "
                      "configuración." });
    EscribirIniString(kSeccionIniContabilidad, kIniCodigoCliente, QStringLiteral("C0001"));
    EXPECT_FALSE(LeerConfigExportacionAsientos(config, motivo));
    EXPECT_EQ(motivo,
        "\"ExportacionCodigoCliente\" de la sección [Contabilidad] del archivo de configuración "
        "no puede tener más de 4 caracteres.");
}

} // namespace
} // namespace pruebas
