// Export vouchers through the export service's stand-in, and the number and code queries.

#include "fe_prueba.h"

#include "fiscal/autorizacionfe.h"

using namespace pruebas;

namespace {

// The caller picks both the code and the number of the approval. The number has to follow the one
// given to ultimo, as in ultimo(7) with "8", because the voucher is later checked against this
// reply.
QByteArray aprobacion(const QByteArray &cae, const QByteArray &nro)
{
    return AprobacionFEX(cae, nro);
}
// n is the last number the service reports as authorised, so the next voucher is expected to go
// out as n + 1. With 0 there is none yet and numbering starts at 1.
QByteArray ultimo(int n)
{
    return UltimoFEX(n);
}

// Tests here set the replies of fex, store a voucher with guardarFE, run AutorizarComprobanteFE,
// and then check both the request that went out and the stored result through calc and nro. A
// reply stays in force until it is replaced, so a step that sets nothing works with the replies of
// the step before it.
class AutorizacionFEXTest : public FETest
{
protected:
    // Returns the latest FEXAuthorize request as a flat list of "path=value" strings. With no
    // request recorded it returns the list kept from before, so a test that must prove nothing was
    // sent counts requests instead of looking here.
    QStringList enviadoFEX()
    {
        const QList<QStringList> p = pedidosFEX(QStringLiteral("FEXAuthorize"));
        if (!p.isEmpty())
            ultimoEnviado = p.last();
        return ultimoEnviado;
    }
    QStringList ultimoEnviado;

    // An export invoice (Factura-E) of the export point of sale to a customer abroad.
    static TComprobanteFE facturaE(const char *total)
    {
        TComprobanteFE v;
        v.ptoVta = kPtoVtaFEx;
        // This is the program's own type number, not the one sent: 44 goes out as Cbte_Tipo=19,
        // and the note's 46 as 21.
        v.tipo = 44;
        v.condIVA = 8;
        // Expected in two fields of the request, Cuit_pais_cliente and Id_impositivo.
        v.cuit = QStringLiteral("50000000016");
        v.total = total;
        v.iva = {};
        return v;
    }
};

TEST_F(AutorizacionFEXTest, InvoiceAndNoteCarryPermitCleanedAddressItemsAndTheirOwnBonus)
{
    TComprobanteFE factura = facturaE("190");
    // Sent as Moneda_Id=DOL, with the rate below passed on unchanged as 1050.5.
    factura.divisa = QStringLiteral("D");
    factura.cotizacion = "1050.5";
    factura.nombre = QStringLiteral("Importadora Sur");
    // Accents are replaced by plain letters, while "#" and parentheses are dropped. The three
    // address parts are then joined with " - ", giving "Av. Cordoba 1234 5 - Nunoa Santiago -
    // Region Metropolitana".
    factura.direccion = QStringLiteral("Av. Córdoba 1234 #5");
    factura.localidad = QStringLiteral("Ñuñoa (Santiago)");
    factura.provincia = QStringLiteral("Región Metropolitana");
    // P1 is 2 x 50 = 100 against an amount of 90, which leaves a discount of 10. P3 is 1 x 100
    // against 100, which leaves 0. The amounts 90 and 100 add up to the voucher's total of 190.
    factura.renglones = { { "P1", "Vino tinto", "2", 7, "50", "90" },
        { "P2", "Sin cantidad", "0", 7, "10", "0" }, { "P3", "Aceite", "1", 1, "100", "100" } };
    const qint32 id = guardarFE(factura);
    fex->setResult(QStringLiteral("FEXGetLast_CMP"), ultimo(7));
    fex->setResult(QStringLiteral("FEXAuthorize"), aprobacion("71234567890123", "8"));
    {
        MsjGuion guion;
        ASSERT_TRUE(AutorizarComprobanteFE(id)) << guion.textos().join('|').toStdString();
    }
    const QStringList sent = enviadoFEX();
    // contains compares whole strings, so both path and value must match exactly: "Cmp/Cbte_nro=8"
    // would not be satisfied by 80.
    for (const char *campo :
        { "Cmp/Cbte_Tipo=19", "Cmp/Punto_vta=4", "Cmp/Cbte_nro=8", "Cmp/Permiso_existente=S",
            "Cmp/Dst_cmp=203", "Cmp/Cliente=Importadora Sur", "Cmp/Cuit_pais_cliente=50000000016",
            "Cmp/Domicilio_cliente=Av. Cordoba 1234 5 - Nunoa Santiago - Region Metropolitana",
            "Cmp/Id_impositivo=50000000016", "Cmp/Moneda_Id=DOL", "Cmp/Moneda_ctz=1050.5",
            "Cmp/Imp_total=190", "Cmp/Incoterms=FOB", "Cmp/Incoterms_Ds=FOB" })
        EXPECT_TRUE(sent.contains(QString::fromUtf8(campo))) << campo << "\n"
                                                             << sent.join('\n').toStdString();
    // Two items (quantity 0 is left out), each with its own discount.
    EXPECT_EQ(sent.count("Cmp/Items/Item"), 2);
    // The list is flat, so a field belongs to an item by position alone: what lies after P1's code
    // and before P3's is P1's. A field that is not found gives -1, which the GT check rejects but
    // the LT check alone would accept.
    const int p1 = sent.indexOf("Cmp/Items/Item/Pro_codigo=P1");
    const int p3 = sent.indexOf("Cmp/Items/Item/Pro_codigo=P3");
    ASSERT_GE(p1, 0);
    ASSERT_GT(p3, p1);
    EXPECT_GT(sent.indexOf("Cmp/Items/Item/Pro_bonificacion=10", p1), p1);
    EXPECT_LT(sent.indexOf("Cmp/Items/Item/Pro_bonificacion=10", p1), p3);
    EXPECT_GT(sent.indexOf("Cmp/Items/Item/Pro_bonificacion=0", p3), p3);
    EXPECT_EQ(calc(id, "CAIE"), "71234567890123");
    EXPECT_EQ(nro(id), "8");

    // A credit note: no permit flag; the street alone without locality and province.
    TComprobanteFE nota = factura;
    nota.tipo = 46; // Nota-Credito-E
    // The comma goes without leaving a space, so "12,5" is sent as "125". The empty locality and
    // province must not leave a trailing " - ".
    nota.direccion = QStringLiteral("Ruta 5 km 12,5");
    nota.localidad.clear();
    nota.provincia.clear();
    const qint32 idNota = guardarFE(nota);
    fex->setResult(QStringLiteral("FEXGetLast_CMP"), ultimo(0));
    fex->setResult(QStringLiteral("FEXAuthorize"), aprobacion("71234567890124", "1"));
    {
        MsjGuion guion;
        ASSERT_TRUE(AutorizarComprobanteFE(idNota)) << guion.textos().join('|').toStdString();
    }
    const QStringList nsent = enviadoFEX();
    // Both values are ruled out, so a note that merely switched the flag to N would fail too.
    EXPECT_FALSE(nsent.contains("Cmp/Permiso_existente=S"));
    EXPECT_FALSE(nsent.contains("Cmp/Permiso_existente=N"));
    EXPECT_TRUE(nsent.contains("Cmp/Cbte_Tipo=21"));
    EXPECT_TRUE(nsent.contains("Cmp/Domicilio_cliente=Ruta 5 km 125"))
        << nsent.join('\n').toStdString();
}

// The steps share one run of numbers (8, 9, 10, 11, then 12 onwards) and request counts that keep
// growing, so their order matters. Each step relies on the last number left by the one before.
TEST_F(AutorizacionFEXTest, ALostAnswerIsRecoveredWithoutSendingTwice)
{
    TComprobanteFE v = facturaE("100");
    v.renglones = { { "P1", "Vino", "1", 7, "100", "100" } };
    const auto autorizaciones = [&] { return pedidosFEX(QStringLiteral("FEXAuthorize")).size(); };
    const auto consultas = [&] { return pedidosFEX(QStringLiteral("FEXGetCMP")).size(); };

    // The agency authorises number 8 and the answer is lost.
    const qint32 id = guardarFE(v);
    fex->setResult(QStringLiteral("FEXGetLast_CMP"), ultimo(7));
    // A dropped call is still recorded as sent, which is why the count below is 1 although the
    // program gets no answer.
    fex->setDrop(QStringLiteral("FEXAuthorize"), true);
    {
        MsjGuion guion;
        EXPECT_FALSE(AutorizarComprobanteFE(id));
        ASSERT_EQ(guion.textos().size(), 1);
        EXPECT_TRUE(guion.textos()[0].startsWith("No se recibió la respuesta de AFIP"))
            << guion.textos()[0].toStdString();
    }
    EXPECT_EQ(nro(id), "Sin Autorizar");
    EXPECT_EQ(autorizaciones(), 1);

    // The next attempt finds 8 authorised and takes its code: nothing is sent again.
    fex->setDrop(QStringLiteral("FEXAuthorize"), false);
    // The last number now equals the 8 sent before, which tells the program that the agency
    // reached it and makes it ask for that voucher.
    fex->setResult(QStringLiteral("FEXGetLast_CMP"), ultimo(8));
    // This reply has a code and an expiry date but no type, date, total or customer. The code is
    // still taken, so figures absent from the reply do not count as a difference.
    fex->setResult(QStringLiteral("FEXGetCMP"),
        "<FEXResultGet><Cae>71234567890777</Cae><Fch_venc_Cae>20261224</Fch_venc_Cae>"
        "</FEXResultGet><FEXErr><ErrCode>0</ErrCode><ErrMsg>OK</ErrMsg></FEXErr>");
    {
        MsjGuion guion;
        ASSERT_TRUE(AutorizarComprobanteFE(id)) << guion.textos().join('|').toStdString();
    }
    EXPECT_EQ(autorizaciones(), 1);
    EXPECT_EQ(consultas(), 1);
    EXPECT_EQ(calc(id, "CAIE"), "71234567890777");
    EXPECT_EQ(nro(id), "8");

    // Lost again, but the agency never reached the number: it is sent again with it.
    const qint32 segundo = guardarFE(v);
    // The last number is still 8, so this attempt goes out as 9. On the retry 8 is below 9, so no
    // FEXGetCMP query is made and 9 is sent again.
    fex->setDrop(QStringLiteral("FEXAuthorize"), true);
    {
        MsjGuion guion;
        EXPECT_FALSE(AutorizarComprobanteFE(segundo));
    }
    EXPECT_EQ(autorizaciones(), 2);
    fex->setDrop(QStringLiteral("FEXAuthorize"), false);
    fex->setResult(QStringLiteral("FEXAuthorize"), aprobacion("71234567890778", "9"));
    {
        MsjGuion guion;
        ASSERT_TRUE(AutorizarComprobanteFE(segundo)) << guion.textos().join('|').toStdString();
    }
    EXPECT_EQ(autorizaciones(), 3);
    EXPECT_EQ(consultas(), 1);
    EXPECT_TRUE(enviadoFEX().contains("Cmp/Cbte_nro=9"));
    EXPECT_EQ(nro(segundo), "9");

    // A number the agency reached but another stored voucher holds is never taken: the voucher
    // goes out again with the next number.
    const qint32 tercero = guardarFE(v);
    fex->setDrop(QStringLiteral("FEXAuthorize"), true);
    fex->setResult(QStringLiteral("FEXGetLast_CMP"), ultimo(9));
    {
        MsjGuion guion;
        EXPECT_FALSE(AutorizarComprobanteFE(tercero)); // sent as 10, answer lost
    }
    const qint32 ajeno = guardarFE(v);
    // Both tables get the number, so that ajeno holds 10 just as an authorised voucher would. The
    // agency is still queried, which takes consultas to 2, but the code it returns is refused and
    // 11 is used.
    exec(QStringLiteral("UPDATE ComprobantesCalc SET Numero = '10' WHERE Id_Comp = %1").arg(ajeno));
    exec(QStringLiteral("UPDATE Facturas SET NroComprobante = '10' WHERE Id_Comprobante = %1")
             .arg(ajeno));
    fex->setDrop(QStringLiteral("FEXAuthorize"), false);
    fex->setResult(QStringLiteral("FEXGetLast_CMP"), ultimo(10));
    fex->setResult(QStringLiteral("FEXAuthorize"), aprobacion("71234567890779", "11"));
    {
        MsjGuion guion;
        ASSERT_TRUE(AutorizarComprobanteFE(tercero)) << guion.textos().join('|').toStdString();
    }
    EXPECT_EQ(consultas(), 2);
    EXPECT_TRUE(enviadoFEX().contains("Cmp/Cbte_nro=11"));
    EXPECT_EQ(nro(tercero), "11");
    EXPECT_EQ(calc(tercero, "CAIE"), "71234567890779");

    // The agency's voucher of a number sent earlier is another one (type, date, total or
    // customer differ): its code is not taken and this voucher goes out with the next number.
    // With this voucher's own figures the code is taken and nothing is sent.
    struct Caso
    {
        const char *campos;
        bool propio;
    };
    // The voucher's own figures are those of the last row. Each row before it changes one of them
    // (total, date, type, customer) and leaves the others equal or absent, so each comparison is
    // proved by itself.
    const Caso casos[] = {
        { "<Cbte_tipo>19</Cbte_tipo><Fecha_cbte>20261214</Fecha_cbte><Imp_total>99.5</Imp_total>",
            false },
        { "<Fecha_cbte>20261201</Fecha_cbte><Imp_total>100</Imp_total>", false },
        { "<Cbte_tipo>20</Cbte_tipo><Fecha_cbte>20261214</Fecha_cbte>", false },
        { "<Imp_total>100</Imp_total><Cuit_pais_cliente>55000000018</Cuit_pais_cliente>", false },
        { "<Cbte_tipo>19</Cbte_tipo><Punto_vta>4</Punto_vta><Fecha_cbte>20261214</Fecha_cbte>"
          "<Imp_total>100</Imp_total><Cuit_pais_cliente>50000000016</Cuit_pais_cliente>",
            true },
    };
    // A refused case uses up perdido and perdido + 1, so stepping by 2 keeps the numbers of the
    // cases apart: 12 and 13, then 14 and 15, up to 20.
    qint64 perdido = 12;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campos);
        const qint32 idCaso = guardarFE(v);
        // Writes the number of an earlier attempt straight into the row, which spares a real
        // dropped call for each case.
        exec(QStringLiteral("UPDATE ComprobantesCalc SET Numero = '%1' WHERE Id_Comp = %2")
                 .arg(perdido)
                 .arg(idCaso));
        fex->setResult(QStringLiteral("FEXGetLast_CMP"), ultimo(int(perdido)));
        fex->setResult(QStringLiteral("FEXGetCMP"),
            "<FEXResultGet>" + QByteArray(c.campos)
                + "<Cae>71234567890780</Cae><Fch_venc_Cae>20261224</Fch_venc_Cae></FEXResultGet>"
                  "<FEXErr><ErrCode>0</ErrCode><ErrMsg>OK</ErrMsg></FEXErr>");
        // The code ends in 781 here and in 780 in the query's reply, so the stored code shows
        // which of the two ways was taken.
        fex->setResult(QStringLiteral("FEXAuthorize"),
            aprobacion("71234567890781", QByteArray::number(perdido + 1)));
        const int antes = autorizaciones();
        MsjGuion guion;
        ASSERT_TRUE(AutorizarComprobanteFE(idCaso)) << guion.textos().join('|').toStdString();
        if (c.propio) {
            EXPECT_EQ(autorizaciones(), antes);
            EXPECT_EQ(calc(idCaso, "CAIE"), "71234567890780");
            EXPECT_EQ(nro(idCaso), QString::number(perdido));
        } else {
            EXPECT_EQ(autorizaciones(), antes + 1);
            EXPECT_TRUE(enviadoFEX().contains(QStringLiteral("Cmp/Cbte_nro=%1").arg(perdido + 1)));
            EXPECT_EQ(calc(idCaso, "CAIE"), "71234567890781");
            EXPECT_EQ(nro(idCaso), QString::number(perdido + 1));
        }
        perdido += 2;
    }
}

TEST_F(AutorizacionFEXTest, NumberAndCodeQueries)
{
    MsjGuion guion;
    // Set under type 1 but asked for below with 12, the program's own type, so the query has to
    // translate it first.
    agencia->fijarUltimo(3, 1, 41);
    bool ok = false;
    EXPECT_EQ(RecuperarUltimoNroFE(kPtoVtaFE, 3, 12, &ok), 41);
    EXPECT_TRUE(ok);
    EXPECT_EQ(RecuperarUltimoNroFE(kPtoVtaFE, 3, 13, &ok), 0); // Factura-B: none yet
    EXPECT_TRUE(ok);
    fex->setResult(QStringLiteral("FEXGetLast_CMP"), ultimo(5));
    EXPECT_EQ(RecuperarUltimoNroFEX(kPtoVtaFEx, 4, 44, &ok), 5);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join('|').toStdString();

    // Without a certificate: the missing-file box and a failure told apart from "none yet".
    SetCrtFE(kPtoVtaFE, "/no/existe.crt");
    // The result is 0, as for a type with no vouchers yet, so callers must look at ok to tell the
    // two apart.
    EXPECT_EQ(RecuperarUltimoNroFE(kPtoVtaFE, 3, 12, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(guion.ultimo().texto.startsWith("No se encuentra el Certificado CRT"));
    // The valid certificate is put back because the authorisation below needs it.
    SetCrtFE(kPtoVtaFE, certificado());

    // The code of a number: found, and a number the agency never authorised.
    const qint32 id = guardarFE({});
    ASSERT_TRUE(AutorizarComprobanteFE(id));
    QString cae;
    TDateTime vto = 0;
    EXPECT_TRUE(ConsultarCAEFE(kPtoVtaFE, 3, 12, 42, cae, vto));
    EXPECT_EQ(cae, calc(id, "CAIE"));
    EXPECT_EQ(FechaAQDate(vto), QDate(2026, 12, 24));
    guion.limpiar();
    EXPECT_FALSE(ConsultarCAEFE(kPtoVtaFE, 3, 12, 43, cae, vto));
    // cae still held the code found by the previous call, so this shows that a failed query
    // empties it.
    EXPECT_TRUE(cae.isEmpty());
    EXPECT_TRUE(guion.ultimo().texto.startsWith("No existen datos"))
        << guion.ultimo().texto.toStdString();
}

} // namespace
