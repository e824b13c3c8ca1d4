// Perceptions of the customer: applicability, exemptions, provincial registries and the
// delivery question.

#include "invoicing/percepciones.h"
#include "tests/invoicing/importe_impresion.h"
#include "tests/support/msjguion.h"

#include <gtest/gtest.h>

namespace {

// Amounts are built from text, so the expected values do not pass through floating point.
TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

// A fixed day serves as today, so limits such as "expires today" and texts such as 14/06/2026 do
// not depend on when the tests run.
const QDate kHoy(2026, 6, 15);

// The defaults describe a perception for any VAT condition (0) that uses the registry and falls
// back to 3 %. Tests spell out just what differs.
TRegistroPercepcion registro(
    qint64 id, int tributo, int provincia, int cond = 0, bool padron = true, const char *porc = "3")
{
    TRegistroPercepcion r;
    r.IdAgentePercRet = id;
    r.IdTipoTributo = tributo;
    r.IdProvincia = provincia;
    r.Concepto = QStringLiteral("Perc %1").arg(id);
    r.CodCondIVA = cond;
    r.UsaPadron = padron;
    r.PorcDefault = imp(porc);
    return r;
}

// Input for a company with a valid CUIT and VAT condition 2, in province 3. With no registry or
// exemption set, each test adds the one it needs.
struct Entrada : TEntradaPercepciones
{
    QStringList titulos;
    Entrada()
    {
        CodCondIVA = 2;
        CUIT = QStringLiteral("20-11111111-2");
        NombreEmpresa = QStringLiteral("Uno SA");
        CodProvinciaEmpresa = 3;
        HoyServidor = kHoy;
        HoyPuesto = kHoy;
        // Accepts the proposed percentage unchanged and notes the title, so titulos tells how many
        // questions were asked and in what order. It captures this, so the object must not be
        // copied and then used through the copy.
        PedirPorcentaje = [this](const QString &titulo, const TImporte &v) {
            titulos << titulo;
            return std::optional<TImporte>(v);
        };
    }
    void padron(int provincia, QDate hasta, const char *porc)
    {
        // Answers for a single province and gives no row for others. The lambda keeps the porc
        // pointer and reads it at each call, so pass a literal or a string that outlives the
        // object.
        Padron = [=](int p) -> std::optional<TPadron> {
            if (p != provincia)
                return std::nullopt;
            return TPadron { hasta, imp(porc) };
        };
    }
};

TEST(PercepcionesTest, AplicabilidadPorCondicion)
{
    const QList<TRegistroPercepcion> regs { registro(1, 1, 0, 0, false),
        registro(2, 1, 0, 2, false), registro(3, 1, 0, 127, false), registro(4, 1, 0, 4, false) };
    MsjGuion msj;
    Entrada e;
    // With condition 4, row 1 applies because its 0 fits anyone, row 2 asks for condition 2 and is
    // skipped, row 3 (127) depends on the CUIT, and row 4 matches exactly.
    e.CodCondIVA = 4;
    TResultadoPercepciones r = CalcularPercepciones(regs, e);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Filas.size(), 3) << "la de condición 2 se salta y se siguen examinando";
    EXPECT_EQ(r.Filas[0].Registro.IdAgentePercRet, 1);
    EXPECT_EQ(r.Filas[1].Registro.IdAgentePercRet, 3);
    EXPECT_EQ(r.Filas[2].Registro.IdAgentePercRet, 4);
    EXPECT_EQ(r.Filas[2].Porc, imp("3"));
    EXPECT_EQ(r.Filas[2].IdTipoAnticipoTributo, 1);

    // Changing the last digit from 2 to 3 breaks the check digit, so row 3 drops out and rows 1
    // and 4 remain.
    e.CUIT = QStringLiteral("20-11111111-3");
    r = CalcularPercepciones(regs, e);
    EXPECT_EQ(r.Filas.size(), 2) << "127 pide un CUIT válido";

    // A final consumer gets every applicable row at 0 %, without registries nor questions.
    e.CodCondIVA = 1;
    // A registry that expired yesterday would stop the calculation for another condition, as
    // PadronesRecordatorioYBloqueo shows, and its 9 % would be visible if it were used.
    e.padron(1, kHoy.addDays(-1), "9");
    r = CalcularPercepciones({ registro(1, 1, 0), registro(5, 2, 1) }, e);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Filas.size(), 2);
    for (const auto &f : r.Filas) {
        EXPECT_EQ(f.Porc, TImporte());
        EXPECT_EQ(f.IdTipoAnticipoTributo, 0);
    }
    EXPECT_TRUE(msj.pedidos().empty());
}

TEST(PercepcionesTest, Exenciones)
{
    MsjGuion msj;
    Entrada e;
    // Exemption 1 has no end date, 2 ended yesterday, 3 ends today, and id 4 is absent. A null
    // date inside the optional means exempt without expiry, while an empty optional means not
    // exempt.
    std::map<qint64, QDate> exenciones { { 1, QDate() }, { 2, kHoy.addDays(-1) }, { 3, kHoy } };
    e.Exencion = [&](qint64 id) -> std::optional<QDate> {
        const auto it = exenciones.find(id);
        return it == exenciones.end() ? std::nullopt : std::optional<QDate>(it->second);
    };
    const TResultadoPercepciones r = CalcularPercepciones(
        { registro(1, 1, 0), registro(2, 1, 0), registro(3, 1, 0), registro(4, 1, 0) }, e);
    ASSERT_EQ(r.Filas.size(), 2);
    EXPECT_EQ(r.Filas[0].Registro.IdAgentePercRet, 2);
    EXPECT_EQ(r.Filas[1].Registro.IdAgentePercRet, 4);
    // Row 2 is charged but still brings a message about its expired exemption; row 4 has none and
    // says nothing.
    ASSERT_EQ(msj.textos().size(), 3);
    EXPECT_EQ(msj.textos()[0],
        QStringLiteral(
            "La empresa Uno SA posee exención de Perc 1, \rno se practicarán Percepciónes."));
    EXPECT_EQ(msj.textos()[1],
        QStringLiteral("La empresa Uno SA posee una exención de Perc 2 expirada en 14/06/2026.\r"
                       "Se practicarán las Percepciónes correspondientes."));
    EXPECT_TRUE(msj.textos()[2].contains(QStringLiteral("posee exención de Perc 3")))
        << "vence hoy: todavía vale";
}

TEST(PercepcionesTest, PadronesRecordatorioYBloqueo)
{
    struct Caso
    {
        int provincia;
        int diasVencido; // FHasta = today - days
        bool ok;
        const char *mensaje; // contained in the only message; nullptr: none
    };
    // For province 1, a registry with days left passes silently, one ending today brings a
    // reminder, 1 and 30 days late stop the calculation, and 40 days late passes again without a
    // word. The day between 30 and 40 where this changes is not fixed here.
    const Caso casos[] = {
        { 1, -10, true, nullptr },
        { 1, 0, true, "Recuerde actualizar padrón de Percepciones IBB AGIP." },
        { 1, 1, false, "actualizar padrón de Percepciones IBB AGIP de sus Empresas." },
        { 1, 30, false, "IBB AGIP de sus Empresas." },
        { 1, 40, true, nullptr },
        { 2, 0, true, "Recuerde actualizar padrón de Percepciones IBB ARBA." },
        { 2, 5, false, "IBB ARBA de sus Empresas." },
    };
    for (const Caso &c : casos) {
        MsjGuion msj;
        Entrada e;
        // Negative days lie ahead: -10 gives 25 June 2026, while 40 gives 6 May 2026.
        const QDate hasta = kHoy.addDays(-c.diasVencido);
        e.padron(c.provincia, hasta, "2.5");
        const TResultadoPercepciones r
            = CalcularPercepciones({ registro(7, 2, c.provincia), registro(8, 1, 0) }, e);
        SCOPED_TRACE(testing::Message() << c.provincia << " " << c.diasVencido);
        EXPECT_EQ(r.Ok, c.ok);
        if (c.mensaje) {
            ASSERT_EQ(msj.textos().size(), 1);
            EXPECT_TRUE(msj.textos()[0].contains(QString::fromUtf8(c.mensaje)));
        } else {
            EXPECT_TRUE(msj.textos().isEmpty());
        }
        // A blocked calculation must stop before the percentage question, so nothing may have been
        // asked.
        if (!c.ok) {
            EXPECT_TRUE(e.titulos.isEmpty());
            continue;
        }
        ASSERT_EQ(r.Filas.size(), 2);
        EXPECT_EQ(r.Filas[0].Porc, imp("2.5")) << "el porcentaje del padrón, aun viejo";
        // Two rows come out but one question was asked: the row of tax type 1 takes its percentage
        // without asking.
        ASSERT_EQ(e.titulos.size(), 1);
        EXPECT_EQ(e.titulos[0],
            QStringLiteral("Perc.IBB %1 - Válido hasta : %2")
                .arg(c.provincia == 1 ? "AGIP" : "ARBA", hasta.toString("dd-MM-yyyy")));
    }
}

TEST(PercepcionesTest, SinPadronYEntregaEnProvincia)
{
    // AGIP without a registry row keeps the default, asking nothing.
    {
        MsjGuion msj;
        Entrada e;
        const TResultadoPercepciones r = CalcularPercepciones({ registro(1, 2, 1) }, e);
        ASSERT_EQ(r.Filas.size(), 1);
        EXPECT_EQ(r.Filas[0].Porc, imp("3"));
        EXPECT_TRUE(e.titulos.isEmpty());
    }
    // ARBA without a registry row: 0 % unless the goods go to the province.
    struct Caso
    {
        int provinciaEmpresa;
        bool servicio;
        std::optional<bool> respuesta;
        const char *porc;
    };
    // From province 3, a no gives 0 % and a yes the default 3 %, with the wording changed for a
    // service. A company already in province 2 gets 3 % with no delivery question.
    const Caso casos[] = { { 3, false, false, "0" }, { 3, false, true, "3" },
        { 3, true, true, "3" }, { 2, false, std::nullopt, "3" } };
    for (const Caso &c : casos) {
        MsjGuion msj;
        // The answer is queued before the calculation, which asks while it runs.
        if (c.respuesta)
            msj.responder(*c.respuesta ? QMessageBox::Yes : QMessageBox::No);
        Entrada e;
        e.CodProvinciaEmpresa = c.provinciaEmpresa;
        e.EsServicio = c.servicio;
        const TResultadoPercepciones r = CalcularPercepciones({ registro(1, 2, 2) }, e);
        ASSERT_EQ(r.Filas.size(), 1);
        EXPECT_EQ(r.Filas[0].Porc, imp(c.porc));
        // The percentage is offered for confirmation in all four cases, even at 0 %, and without a
        // registry row the title carries no expiry date.
        ASSERT_EQ(e.titulos, QStringList { QStringLiteral("Perc.IBB ARBA") });
        ASSERT_EQ(msj.pedidos().size(), c.respuesta ? 1u : 0u);
        if (c.respuesta) {
            EXPECT_EQ(msj.textos()[0],
                (c.servicio ? QStringLiteral("El Servicio de brindará")
                            : QStringLiteral("La mercadería se entregará"))
                    + QStringLiteral(" en Provincia de Buenos Aires?."));
        }
    }
}

TEST(PercepcionesTest, TextoDelBoton)
{
    // A perception whose amount is zero gives no line, and with nothing to list the total is left
    // out as well.
    EXPECT_TRUE(TextoPercepciones({ { QStringLiteral("IVA"), imp("3"), TImporte() } }, TImporte())
                    .isEmpty());
    // X has a rate but no amount, so it is skipped. The other two add up to the total: 30 + 1250.5
    // = 1280.5, shown with a decimal comma and thousands point.
    EXPECT_EQ(TextoPercepciones({ { QStringLiteral("IVA"), imp("3"), imp("30") },
                                    { QStringLiteral("X"), imp("1"), TImporte() },
                                    { QStringLiteral("IIBB"), imp("2.5"), imp("1250.5") } },
                  imp("1280.5")),
        QStringLiteral("IVA %3 : 30,00\rIIBB %2.5 : 1.250,50\r--------------------------\r"
                       "TOTAL : 1.280,50"));
}

} // namespace
