// A company's documents, CUIT certificates and zones: each new row gives its own id, the lists show
// the company's live rows in order, and removing one leaves the others.

#include "companies/documentosempresa.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/support/msjguion.h"

namespace {

using DocumentosEmpresaTest = EmpresasTest;

} // namespace

// Inserts for the two companies are interleaved, so neighbouring ids belong to different owners
// and a list that did not filter by company would show ajeno.txt among a's rows.
TEST_F(DocumentosEmpresaTest, DocumentsAreListedReadAndRemovedOneByOne)
{
    MsjGuion guion;
    const qint32 a = alta(QStringLiteral("C1"), QStringLiteral("Primera"));
    const qint32 b = alta(QStringLiteral("C2"), QStringLiteral("Segunda"));
    const qint64 contrato = AgregarDocumentoEmpresa(a, QStringLiteral("contrato.pdf"), "%PDF-1");
    const qint64 otra = AgregarDocumentoEmpresa(b, QStringLiteral("ajeno.txt"), "ajeno");
    const qint64 poder = AgregarDocumentoEmpresa(a, QStringLiteral("poder.txt"), "poder");
    ASSERT_GT(contrato, 0);
    // Ids run across companies rather than per company: if contrato is 1, otra is 2 and poder is
    // 3. This needs nothing else to insert documents between the calls.
    EXPECT_EQ(otra, contrato + 1);
    EXPECT_EQ(poder, otra + 1);

    // Flattens a company's list to "id:file name" texts, so one comparison checks ids, names,
    // order and count together.
    const auto nombres = [](qint64 empresa) {
        QStringList r;
        for (const TRDocumentoEmpresa &d : DocumentosEmpresa(empresa))
            r << QString::number(d.Id) + u':' + d.FileName;
        return r;
    };
    EXPECT_EQ(nombres(a),
        QStringList({ QString::number(contrato) + QStringLiteral(":contrato.pdf"),
            QString::number(poder) + QStringLiteral(":poder.txt") }));
    QString nombre;
    QByteArray contenido;
    ASSERT_TRUE(LeerDocumentoEmpresa(poder, nombre, contenido));
    EXPECT_EQ(contenido, QByteArray("poder"));

    // Id 0 belongs to no row, so the removal answers false instead of reporting a success that
    // changed nothing.
    EXPECT_FALSE(QuitarDocumentoEmpresa(0));
    EXPECT_TRUE(QuitarDocumentoEmpresa(contrato));
    EXPECT_EQ(nombres(a), QStringList({ QString::number(poder) + QStringLiteral(":poder.txt") }));
    EXPECT_EQ(nombres(b).size(), 1);
    EXPECT_TRUE(DocumentosEmpresa(0).isEmpty());
}

TEST_F(DocumentosEmpresaTest, CertificatesAndZonesKeepTheirRowsApart)
{
    MsjGuion guion;
    const qint32 a = alta(QStringLiteral("C1"), QStringLiteral("Primera"));
    const TDateTime desde = QDateAFecha(QDate(2026, 1, 1));
    const TDateTime hasta = QDateAFecha(QDate(2026, 6, 30));
    const qint64 vieja = GuardarConstanciaCUIT(a, desde, hasta, "jpeg-1");
    // An end date of 0 leaves the certificate open, and it must be read back as 0, not as a real
    // date.
    const qint64 nueva = GuardarConstanciaCUIT(a, hasta, 0, "jpeg-2");
    ASSERT_GT(vieja, 0);
    ASSERT_EQ(nueva, vieja + 1);
    QList<TRConstanciaCUIT> c = ConstanciasCUITEmpresa(a);
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].Id, vieja);
    EXPECT_EQ(c[0].FechaHasta, hasta);
    EXPECT_EQ(c[1].FechaHasta, 0);
    EXPECT_TRUE(QuitarConstanciaCUIT(vieja));
    c = ConstanciasCUITEmpresa(a);
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].Id, nueva);
    // The image goes with its row: a removed id gives empty bytes, while the newer certificate
    // keeps its own.
    EXPECT_TRUE(LeerImagenConstanciaCUIT(vieja).isEmpty());
    EXPECT_EQ(LeerImagenConstanciaCUIT(nueva), QByteArray("jpeg-2"));

    exec(QStringLiteral("INSERT INTO Zonas (Id_Zona, Id_Entidad, Codigo, Descripcion) VALUES "
                        "(7, %1, 'NORTE', 'Zona Norte'), (8, %1, 'SUR', 'Zona Sur')")
             .arg(kUno));
    // The returned id is that of the link between company and zone, not the zone's 7 or 8. The
    // check at the end therefore compares both Id and IdZona.
    const qint64 norte = AgregarZonaEmpresa(a, 7);
    const qint64 sur = AgregarZonaEmpresa(a, 8);
    ASSERT_GT(norte, 0);
    EXPECT_EQ(sur, norte + 1);
    EXPECT_TRUE(QuitarZonaEmpresa(norte));
    const QList<TRZonaEmpresa> z = ZonasEmpresa(a);
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].Id, sur);
    EXPECT_EQ(z[0].IdZona, 8);
    // Only ids were passed when the zone was added, so code and description have to come from the
    // Zonas row.
    EXPECT_EQ(z[0].Codigo, QStringLiteral("SUR"));
    EXPECT_EQ(z[0].Descripcion, QStringLiteral("Zona Sur"));
}
