// Legal numbers per point of sale and type: the letters, the legal format, the numbering rules
// of ObtenerProximoNumero (own series, shared series, received vouchers, the province series of
// type 105, electronic vouchers) and the numbered save as one unit.

#include "numeracion_prueba.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "tests/support/msjguion.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <stdexcept>

using pruebas::kPtoVta;
using pruebas::kPtoVtaCompartido;
using pruebas::NumeracionTest;

TEST(Numeracion, LettersOfTypesAndOfVatConditions)
{
    const struct
    {
        quint8 tipo;
        quint8 clase;
        char letra;
    } tipos[] = { { 12, 1, 'A' }, { 86, 1, 'A' }, { 13, 2, 'B' }, { 87, 2, 'B' }, { 14, 3, 'C' },
        { 64, 3, 'C' }, { 44, 4, 'E' }, { 50, 4, 'E' }, { 51, 0, '\0' }, { 117, 5, 'M' },
        { 90, 6, 'X' }, { 2, 0, '\0' }, { 123, 0, '\0' } };
    for (const auto &t : tipos) {
        EXPECT_EQ(GetClaseTipoComprobante(t.tipo), t.clase) << int(t.tipo);
        EXPECT_EQ(GetLetraTipoComprobante(t.tipo), t.letra) << int(t.tipo);
    }

    const struct
    {
        quint8 emisor, receptor;
        bool facturaM;
        quint8 clase;
    } iva[] = {
        { 0, 2, false, 0 },
        { 2, 0, false, 0 }, // either missing
        { 2, 2, false, 1 },
        { 2, 3, false, 1 },
        { 2, 8, false, 1 },
        { 2, 2, true, 5 },
        { 2, 1, false, 2 },
        { 2, 7, false, 2 },
        { 2, 9, true, 2 },
        { 7, 2, false, 3 },
        { 4, 1, false, 3 },
        { 9, 9, false, 3 },
        { 2, 6, false, 4 },
        { 7, 10, false, 4 },
        { 6, 1, false, 4 }, // export overrides
        { 1, 2, false, 0 },
        { 10, 2, false, 0 },
    };
    for (const auto &c : iva)
        EXPECT_EQ(GetClaseComprobanteSegunIVA(c.emisor, c.receptor, c.facturaM), c.clase)
            << int(c.emisor) << "/" << int(c.receptor) << "/" << c.facturaM;
}

TEST(Numeracion, LegalNumberFormat)
{
    const struct
    {
        const char *ptoVta, *nro, *legal;
    } casos[]
        = { { "1", "23", "0001-00000023" }, { "", "77", "77" }, { "12345", "5", "1234-00000005" },
              { "3", "123456789", "0003-123456789" }, { "0003", "12345678", "0003-12345678" } };
    for (const auto &c : casos)
        EXPECT_EQ(FormatearNroLegal(QString::fromUtf8(c.ptoVta), QString::fromUtf8(c.nro)),
            QString::fromUtf8(c.legal));
}

TEST_F(NumeracionTest, OwnSeriesHandsOutConsecutiveNumbersAndPreparesTheRecord)
{
    UsuarioActual.Usuario = QStringLiteral("una_cajera_de_nombre_largo");
    TRComprobante c;
    c.IdPtoVta = kPtoVta;
    c.Total = 55; // cleared
    ASSERT_TRUE(ObtenerProximoNumero(empresa(), 13, c));
    EXPECT_EQ(c.NroComprobante, QStringLiteral("1"));
    EXPECT_EQ(c.NroPtoVta, QStringLiteral("0002"));
    EXPECT_EQ(c.IdEntidad, pruebas::kEntidad);
    EXPECT_EQ(c.IdSucursal, 1);
    EXPECT_EQ(c.TipoComprobante, 13);
    EXPECT_EQ(c.Estado, GetEstadoInicialComprobante(13));
    EXPECT_EQ(c.Usuario, QStringLiteral("una_cajera_de_nombre"));
    EXPECT_EQ(c.IdEmpresa, 77);
    EXPECT_EQ(c.NombreEmpresa, QStringLiteral("Cliente 77"));
    EXPECT_EQ(c.CodigoProvincia, 12);
    EXPECT_EQ(c.Divisa, 'P');
    EXPECT_FALSE(EsFechaVacia(c.Fecha));
    EXPECT_EQ(c.Vence, c.Fecha);
    EXPECT_EQ(c.Total, 0);
    EXPECT_EQ(proximo(kPtoVta, 13), 2);

    TRComprobante d;
    d.IdPtoVta = kPtoVta;
    ASSERT_TRUE(ObtenerProximoNumero(empresa(), 13, d));
    EXPECT_EQ(d.NroComprobante, QStringLiteral("2"));
    EXPECT_EQ(proximo(kPtoVta, 13), 3);
    EXPECT_EQ(proximo(kPtoVta, 12), 1); // other types keep their own series
}

TEST_F(NumeracionTest, GivenNumbers)
{
    {
        // Only the number given: kept, and the numerator still moves.
        TRComprobante c;
        c.IdPtoVta = kPtoVta;
        c.NroComprobante = QStringLiteral("500");
        ASSERT_TRUE(ObtenerProximoNumero(empresa(), 13, c));
        EXPECT_EQ(c.NroComprobante, QStringLiteral("500"));
        EXPECT_EQ(proximo(kPtoVta, 13), 2);
    }
    {
        // Both given: checked only.
        TRComprobante c;
        c.IdPtoVta = kPtoVta;
        c.NroPtoVta = QStringLiteral("0002");
        c.NroComprobante = QStringLiteral("501");
        ASSERT_TRUE(ObtenerProximoNumero(empresa(), 13, c));
        EXPECT_EQ(proximo(kPtoVta, 13), 2);
        ASSERT_TRUE(InsertarComprobanteNumerado(c));
    }
    // A stored number is refused, with the record keeping it and the numerator unmoved.
    MsjGuion guion;
    TRComprobante c;
    c.IdPtoVta = kPtoVta;
    c.NroPtoVta = QStringLiteral("0002");
    c.NroComprobante = QStringLiteral("501");
    EXPECT_FALSE(ObtenerProximoNumero(empresa(), 13, c));
    EXPECT_EQ(c.NroComprobante, QStringLiteral("501"));
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("Ya exite el comprobante %1 : 0002-00000501")
                          .arg(GetNombreComprobante(13)) });
    EXPECT_EQ(proximo(kPtoVta, 13), 2);
}

TEST_F(NumeracionTest, SharedSeriesOfInvoicesAndNotes)
{
    fijarProximo(kPtoVtaCompartido, 12, 17);
    TRComprobante factura = nuevo(12, kPtoVtaCompartido);
    ASSERT_TRUE(InsertarComprobanteNumerado(factura));
    EXPECT_EQ(factura.NroComprobante, QStringLiteral("17"));
    for (int tipo : { 12, 15, 18 })
        EXPECT_EQ(proximo(kPtoVtaCompartido, tipo), 18) << tipo;
    EXPECT_EQ(proximo(kPtoVtaCompartido, 13), 1); // letter B keeps its own series

    // A debit note A numbered 17 collides with invoice A 17.
    {
        MsjGuion guion;
        TRComprobante nota = nuevo(15, kPtoVtaCompartido, QStringLiteral("17"));
        EXPECT_FALSE(InsertarComprobanteNumerado(nota));
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("Ya exite el comprobante %1 : 0003-00000017")
                              .arg(GetNombreComprobante(12)) });
    }
    TRComprobante nota = nuevo(18, kPtoVtaCompartido);
    ASSERT_TRUE(InsertarComprobanteNumerado(nota));
    EXPECT_EQ(nota.NroComprobante, QStringLiteral("18"));
    for (int tipo : { 12, 15, 18 })
        EXPECT_EQ(proximo(kPtoVtaCompartido, tipo), 19) << tipo;

    // The ticket (2) and the M types have no letter of the series: they never overwrite the
    // next number of the credit note A.
    for (quint8 tipo : { quint8(2), quint8(123), quint8(125) }) {
        TRComprobante t = nuevo(tipo, kPtoVtaCompartido);
        ASSERT_TRUE(InsertarComprobanteNumerado(t)) << int(tipo);
        EXPECT_EQ(proximo(kPtoVtaCompartido, tipo), 2) << int(tipo);
    }
    for (int tipo : { 1, 7, 12, 15, 18 })
        EXPECT_EQ(proximo(kPtoVtaCompartido, tipo), tipo == 1 || tipo == 7 ? 1 : 19) << tipo;

    // Electronic vouchers on such a point of sale neither check nor advance the series.
    TRComprobante fe = nuevo(12, kPtoVtaCompartido, {}, true);
    ASSERT_TRUE(InsertarComprobanteNumerado(fe));
    EXPECT_EQ(fe.NroComprobante, QStringLiteral("Sin Autorizar"));
    for (int tipo : { 12, 15, 18 })
        EXPECT_EQ(proximo(kPtoVtaCompartido, tipo), 19) << tipo;
}

TEST_F(NumeracionTest, ReceivedVouchersAreCheckedAgainstTheirIssuer)
{
    // Purchase invoice A of company 77 with the supplier's number; the issuer defaults to it.
    TRComprobante compra = nuevo(26, kPtoVta);
    compra.NroPtoVta = QStringLiteral("7");
    compra.NroComprobante = QStringLiteral("00000123");
    ASSERT_TRUE(InsertarComprobanteNumerado(compra));
    EXPECT_EQ(compra.IdEmisor, 77);
    EXPECT_EQ(proximo(kPtoVta, 26), 1);

    MsjGuion guion;
    TRComprobante repetida;
    repetida.IdPtoVta = kPtoVta;
    repetida.NroPtoVta = QStringLiteral("0007");
    repetida.NroComprobante = QStringLiteral("123");
    EXPECT_FALSE(ObtenerProximoNumero(empresa(), 26, repetida));
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("Ya existe el comprobante %1 : 0007-00000123")
                          .arg(GetNombreComprobante(26)) });

    // The same number from another supplier is a voucher of its own.
    TRComprobante otra;
    otra.IdPtoVta = kPtoVta;
    otra.NroPtoVta = QStringLiteral("0007");
    otra.NroComprobante = QStringLiteral("123");
    EXPECT_TRUE(ObtenerProximoNumero(empresa(78), 26, otra));
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_EQ(proximo(kPtoVta, 26), 1);
}

TEST_F(NumeracionTest, ProvinceSeriesOfGrossIncomeRetentionsAndUncheckedTypes)
{
    const auto guardar105 = [&](quint8 provincia, const char *nro) {
        TRComprobante r = nuevo(105, kPtoVta, QString::fromLatin1(nro));
        r.CodigoProvincia = provincia;
        ASSERT_TRUE(InsertarComprobanteNumerado(r));
    };
    guardar105(2, "41");
    guardar105(2, "9");
    guardar105(2, "A77"); // not a number: left out
    guardar105(3, "90");
    guardar105(2, "41"); // never checked for duplicates

    TRComprobante r;
    r.IdPtoVta = kPtoVta;
    r.CodigoProvincia = 2;
    ASSERT_TRUE(ObtenerProximoNumero(empresa(), 105, r));
    EXPECT_EQ(r.NroComprobante, QStringLiteral("42"));
    EXPECT_EQ(r.CodigoProvincia, 12); // the company's province afterwards
    EXPECT_EQ(proximo(kPtoVta, 105), 2);

    r = TRComprobante();
    r.IdPtoVta = kPtoVta;
    r.CodigoProvincia = 4;
    ASSERT_TRUE(ObtenerProximoNumero(empresa(), 105, r));
    EXPECT_EQ(r.NroComprobante, QStringLiteral("1"));

    // Type 39 is not checked either.
    TRComprobante a = nuevo(39, kPtoVta, QStringLiteral("5"));
    ASSERT_TRUE(InsertarComprobanteNumerado(a));
    TRComprobante b = nuevo(39, kPtoVta, QStringLiteral("5"));
    EXPECT_TRUE(InsertarComprobanteNumerado(b));
}

TEST_F(NumeracionTest, ElectronicVouchersTakeNoNumberingLock)
{
    // Another workstation holds the numerators.
    QSqlDatabase otro
        = testsupport::openServerConnection(QStringLiteral("puesto_b"), databaseName());
    {
        QSqlQuery q(otro);
        ASSERT_TRUE(q.exec(QStringLiteral("LOCK TABLES NumeradoresComprobantes WRITE")));
    }
    exec("SET SESSION lock_wait_timeout = 2");
    QElapsedTimer reloj;
    reloj.start();
    TRComprobante c;
    c.IdPtoVta = kPtoVta;
    c.EsFE = true;
    ASSERT_TRUE(ObtenerProximoNumero(empresa(), 13, c));
    EXPECT_EQ(c.NroComprobante, QStringLiteral("Sin Autorizar"));
    ASSERT_TRUE(InsertarComprobanteNumerado(c));
    EXPECT_LT(reloj.elapsed(), 1500);
    {
        QSqlQuery q(otro);
        q.exec(QStringLiteral("UNLOCK TABLES"));
    }
    otro.close();
    otro = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("puesto_b"));
    EXPECT_EQ(proximo(kPtoVta, 13), 1);
    EXPECT_EQ(comprobantes(), 1);
}

TEST_F(NumeracionTest, NumberedSaveIsOneUnit)
{
    const auto tasas = [&] {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesTasasIVA")).toInt();
    };
    const auto escribirTasa = [](const TRComprobante &c) {
        auto q = ConsultaDtMod({ QStringLiteral(
            "INSERT INTO ComprobantesTasasIVA (Id_Comprobante, Id_TasaIVA) VALUES (:id, 5)") });
        q->paramByName(QStringLiteral("id")).setAsInteger(c.IdComprobante);
        q->execSql();
    };

    TRComprobante c = nuevo(13, kPtoVta);
    ASSERT_TRUE(InsertarComprobanteNumerado(
        c,
        [&](const TRComprobante &comp) {
            escribirTasa(comp);
            return true;
        },
        QStringLiteral("ComprobantesTasasIVA WRITE")));
    EXPECT_GT(c.IdComprobante, 0);
    EXPECT_EQ(c.NroComprobante, QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NroComprobante FROM Facturas")).toString(), "1");
    EXPECT_EQ(tasas(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM UsuariosLog")).toInt(), 1);

    // Child rows that refuse, or throw, or a child statement the server refuses: nothing of the
    // voucher stays and the numerator is where it was.
    const struct
    {
        const char *caso;
        TGrabarHijosComprobante hijos;
        bool lanza;
    } fallas[] = {
        { "rechazo",
            [&](const TRComprobante &comp) {
                escribirTasa(comp);
                return false;
            },
            false },
        { "excepcion",
            [&](const TRComprobante &comp) -> bool {
                escribirTasa(comp);
                throw std::runtime_error("falla");
            },
            true },
        { "sentencia rechazada",
            [&](const TRComprobante &comp) {
                escribirTasa(comp);
                auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO Ventas (Id_Comprobante, "
                                                        "NoExiste) VALUES (:id, 1)") });
                q->paramByName(QStringLiteral("id")).setAsInteger(comp.IdComprobante);
                q->execSql();
                return true;
            },
            true },
    };
    for (const auto &f : fallas) {
        MsjGuion guion;
        TRComprobante d = nuevo(13, kPtoVta);
        bool lanzo = false;
        try {
            EXPECT_FALSE(InsertarComprobanteNumerado(
                d, f.hijos, QStringLiteral("ComprobantesTasasIVA WRITE")))
                << f.caso;
        } catch (const std::exception &) {
            lanzo = true;
        }
        EXPECT_EQ(lanzo, f.lanza) << f.caso;
        EXPECT_EQ(d.IdComprobante, 0) << f.caso;
        EXPECT_TRUE(d.NroComprobante.isEmpty()) << f.caso;
        EXPECT_EQ(comprobantes(), 1) << f.caso;
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesINX")).toInt(), 1);
        EXPECT_EQ(tasas(), 1) << f.caso;
        EXPECT_EQ(proximo(kPtoVta, 13), 2) << f.caso;
        EXPECT_EQ(platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()), 0);
    }
    EXPECT_TRUE(
        pruebas::otroPuedeBloquear(databaseName(), QStringLiteral("NumeradoresComprobantes")));

    // A received voucher is saved under the table locks: a child row on a table out of the list
    // is refused and undoes it.
    {
        TRComprobante compra = nuevo(26, kPtoVta, QStringLiteral("555"));
        EXPECT_THROW(InsertarComprobanteNumerado(
                         compra,
                         [&](const TRComprobante &comp) {
                             auto q = ConsultaDtMod({ QStringLiteral(
                                 "INSERT INTO Ventas (Id_Comprobante) VALUES (:id)") });
                             q->paramByName(QStringLiteral("id")).setAsInteger(comp.IdComprobante);
                             q->execSql();
                             return true;
                         },
                         QStringLiteral("ComprobantesTasasIVA WRITE")),
            platform::DatabaseError);
        EXPECT_EQ(compra.IdComprobante, 0);
        EXPECT_EQ(comprobantes(), 1);
    }

    // The next save takes the number the failed ones did not keep.
    TRComprobante e = nuevo(13, kPtoVta);
    ASSERT_TRUE(InsertarComprobanteNumerado(e));
    EXPECT_EQ(e.NroComprobante, QStringLiteral("2"));
}

// The child rows are written before the number is drawn: they see the given number or none, and
// the drawn one reaches the header and every copy of it afterwards. A given number that is
// already taken is refused before any child row is written.
TEST_F(NumeracionTest, TheDrawnNumberReachesTheChildRowsThatCopyIt)
{
    QStringList vistos;
    const auto hijos = [&](const TRComprobante &comp) {
        vistos << comp.NroComprobante;
        for (const char *sql :
            { "INSERT INTO Ventas (Id_Comprobante, NroComprobante) VALUES (:id, :nro)",
                "INSERT INTO ComprobantesCalc (Id_Comp, Numero) VALUES (:id, :nro)",
                "INSERT INTO CCEmpre (Id_Comprobante, NroComprobante) VALUES (:id, :nro)" }) {
            auto q = ConsultaDtMod({ QString::fromLatin1(sql) });
            q->paramByName(QStringLiteral("id")).setAsInteger(comp.IdComprobante);
            q->paramByName(QStringLiteral("nro")).setAsString(comp.NroComprobante);
            q->execSql();
        }
        return true;
    };
    const auto copias = [&](qint32 id) {
        return valor(
            QStringLiteral(
                "SELECT CONCAT_WS('|', F.NroComprobante, V.NroComprobante, C.Numero, "
                "E.NroComprobante, E.Concepto) FROM Facturas F JOIN Ventas V ON V.Id_Comprobante = "
                "F.Id_Comprobante JOIN ComprobantesCalc C ON C.Id_Comp = F.Id_Comprobante JOIN "
                "CCEmpre E ON E.Id_Comprobante = F.Id_Comprobante WHERE F.Id_Comprobante = %1")
                .arg(id))
            .toString();
    };
    fijarProximo(kPtoVta, 13, 7);
    TRComprobante sorteado = nuevo(13, kPtoVta);
    ASSERT_TRUE(InsertarComprobanteNumerado(sorteado, hijos));
    EXPECT_EQ(sorteado.NroComprobante, QStringLiteral("7"));
    const QString enSorteado = copias(sorteado.IdComprobante);
    EXPECT_TRUE(enSorteado.startsWith(QStringLiteral("7|7|7|7|"))) << enSorteado.toStdString();
    EXPECT_TRUE(enSorteado.endsWith(QStringLiteral(" 0002-00000007"))) << enSorteado.toStdString();

    TRComprobante dado = nuevo(13, kPtoVta, QStringLiteral("30"));
    ASSERT_TRUE(InsertarComprobanteNumerado(dado, hijos));
    EXPECT_EQ(copias(dado.IdComprobante).left(11), QStringLiteral("30|30|30|30"));
    EXPECT_EQ(vistos, (QStringList { QString(), QStringLiteral("30") }));
    EXPECT_EQ(proximo(kPtoVta, 13), 8);

    MsjGuion guion;
    TRComprobante repetido = nuevo(13, kPtoVta, QStringLiteral("30"));
    EXPECT_FALSE(InsertarComprobanteNumerado(repetido, hijos));
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_EQ(vistos.size(), 2);
    EXPECT_EQ(repetido.IdComprobante, 0);
    EXPECT_EQ(comprobantes(), 2);
}

// A drawn number that a stored voucher of the series already has (the numerator was set back) is
// refused after the child rows were written: nothing of the save stays, the numerators keep
// their value, and the message names the type that holds the number.
TEST_F(NumeracionTest, ADrawnNumberAlreadyStoredIsRefusedWithNothingKept)
{
    const auto hijos = [&](const TRComprobante &comp) {
        auto q = ConsultaDtMod({ QStringLiteral(
            "INSERT INTO Ventas (Id_Comprobante, NroComprobante) VALUES (:id, '')") });
        q->paramByName(QStringLiteral("id")).setAsInteger(comp.IdComprobante);
        q->execSql();
        return true;
    };
    const struct
    {
        qint32 ptoVta;
        quint8 guardado, sorteado;
        const char *ptoVtaTexto;
    } casos[] = {
        { kPtoVta, 13, 13, "0002" },
        { kPtoVtaCompartido, 18, 12, "0003" }, // a credit note holds the invoice's next number
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(int(caso.sorteado));
        const QList<int> serie
            = caso.ptoVta == kPtoVta ? QList<int> { 13 } : QList<int> { 12, 15, 18 };
        for (int tipo : serie)
            fijarProximo(caso.ptoVta, tipo, 40);
        TRComprobante previo = nuevo(caso.guardado, caso.ptoVta, QStringLiteral("41"));
        ASSERT_TRUE(InsertarComprobanteNumerado(previo));
        TRComprobante bueno = nuevo(caso.sorteado, caso.ptoVta);
        ASSERT_TRUE(InsertarComprobanteNumerado(bueno, hijos));
        EXPECT_EQ(bueno.NroComprobante, QStringLiteral("40"));
        const int antes = comprobantes();
        const int renglones = valor(QStringLiteral("SELECT COUNT(*) FROM Ventas")).toInt();

        MsjGuion guion;
        TRComprobante repetido = nuevo(caso.sorteado, caso.ptoVta);
        EXPECT_FALSE(InsertarComprobanteNumerado(repetido, hijos));
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("Ya exite el comprobante %1 : %2-00000041")
                              .arg(GetNombreComprobante(caso.guardado),
                                  QString::fromLatin1(caso.ptoVtaTexto)) });
        EXPECT_EQ(repetido.IdComprobante, 0);
        EXPECT_EQ(comprobantes(), antes);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Ventas")).toInt(), renglones);
        for (int tipo : serie)
            EXPECT_EQ(proximo(caso.ptoVta, tipo), 41) << tipo;
    }
}

// The voucher's stock movements handed to the save stand or fall with its number, on every way
// the save takes: drawn in the final call, a given number, a received voucher under the table
// locks. A refused number or an article that does not exist leave
// no movement, no voucher and the numerator where it was.
TEST_F(NumeracionTest, StockMovementsOfTheSaveStandOrFallWithTheVoucher)
{
    exec("INSERT INTO Articulos (Id_Articulo, Codigo) VALUES (301, 'A301'), (302, 'A302')");
    const QString tablasStock = QStringLiteral(
        "Stock WRITE, StockInx WRITE, StockInx AS S WRITE, Articulos WRITE, Articulos AS A WRITE");
    const auto movimientos = [&](qint32 id) {
        return valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Id_Articulo, ':', StkAnt + 0E0, "
                                    "':', StkComp + 0E0, ':', Activo) ORDER BY Id_Stock) FROM "
                                    "Stock WHERE Id_Comp = %1")
                         .arg(id))
            .toString();
    };
    const QList<TMovimientoStock> stock { { 302, 0, 0, 0, TImporte(-2) },
        { 301, 0, 0, 0, TImporte::DesdeTexto(QStringLiteral("-1.5")) },
        { 302, 0, 0, 0, TImporte::DesdeTexto(QStringLiteral("-0.25")) } };

    TRComprobante sorteado = nuevo(13, kPtoVta);
    ASSERT_TRUE(InsertarComprobanteNumerado(sorteado, {}, {}, stock));
    EXPECT_EQ(sorteado.NroComprobante, QStringLiteral("1"));
    EXPECT_EQ(movimientos(sorteado.IdComprobante),
        QStringLiteral("301:0:-1.5:1,302:0:-2:0,302:-2:-0.25:1"));

    TRComprobante dado = nuevo(13, kPtoVta, QStringLiteral("50"));
    ASSERT_TRUE(InsertarComprobanteNumerado(dado, {}, {}, { stock.at(1) }));
    EXPECT_EQ(movimientos(dado.IdComprobante), QStringLiteral("301:-1.5:-1.5:1"));

    TRComprobante compra = nuevo(26, kPtoVta);
    compra.NroPtoVta = QStringLiteral("7");
    compra.NroComprobante = QStringLiteral("123");
    ASSERT_TRUE(
        InsertarComprobanteNumerado(compra, {}, tablasStock, { { 301, 0, 0, 0, TImporte(10) } }));
    EXPECT_EQ(movimientos(compra.IdComprobante), QStringLiteral("301:-3:10:1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(Stock) FROM StockInx")).toString(),
        QStringLiteral("4.75"));

    const int guardados = comprobantes();
    const int filas = valor(QStringLiteral("SELECT COUNT(*) FROM Stock")).toInt();
    MsjGuion guion;
    TRComprobante repetido = nuevo(13, kPtoVta, QStringLiteral("50"));
    EXPECT_FALSE(InsertarComprobanteNumerado(repetido, {}, {}, stock));
    fijarProximo(kPtoVta, 13, 50); // the next drawn number is taken too
    TRComprobante sorteadoRepetido = nuevo(13, kPtoVta);
    EXPECT_FALSE(InsertarComprobanteNumerado(sorteadoRepetido, {}, {}, stock));
    EXPECT_EQ(guion.textos().size(), 2);
    fijarProximo(kPtoVta, 13, 2);
    TRComprobante inexistente = nuevo(13, kPtoVta);
    EXPECT_THROW(InsertarComprobanteNumerado(
                     inexistente, {}, {}, { stock.at(0), { 999, 0, 0, 0, TImporte(1) } }),
        platform::DatabaseError);
    EXPECT_EQ(inexistente.IdComprobante, 0);
    EXPECT_EQ(comprobantes(), guardados);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Stock")).toInt(), filas);
    EXPECT_EQ(proximo(kPtoVta, 13), 2);
}

// A point of sale without a numerator row for the type: the save finds out only at the locked
// final statements, undoes what it wrote and is made again under the table locks, once.
// A series without its numerator row never stores a voucher without its number: the first try
// finds the row missing (nothing kept), the row is made as the points-of-sale form makes it, and
// the save runs again whole and takes number 1.
TEST_F(NumeracionTest, ASeriesWithoutItsNumeratorRowGetsItAndTheVoucherItsNumber)
{
    exec("DELETE FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 13");
    int llamadas = 0;
    const auto hijos = [&](const TRComprobante &comp) {
        ++llamadas;
        auto q = ConsultaDtMod({ QStringLiteral(
            "INSERT INTO Ventas (Id_Comprobante, NroComprobante) VALUES (:id, '')") });
        q->paramByName(QStringLiteral("id")).setAsInteger(comp.IdComprobante);
        q->execSql();
        return true;
    };
    TRComprobante c = nuevo(13, kPtoVta);
    {
        MsjGuion sinMensajes;
        ASSERT_TRUE(InsertarComprobanteNumerado(c, hijos, QStringLiteral("Ventas WRITE")))
            << sinMensajes.textos().join(u'|').toStdString();
        EXPECT_TRUE(sinMensajes.pedidos().empty());
    }
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(c.NroComprobante, QStringLiteral("1"));
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CONCAT(F.NroComprobante, '|', V.NroComprobante) FROM Ventas V "
                             "JOIN Facturas F ON F.Id_Comprobante = V.Id_Comprobante"))
            .toString(),
        QStringLiteral("1|1"));
    EXPECT_EQ(proximo(kPtoVta, 13), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE "
                                   "Id_PtoVta = 1 AND Tipo = 13"))
                  .toInt(),
        1);

    // Inside a unit of the caller's (under the numbering's table locks) the row cannot be made:
    // nothing is stored and the caller learns why.
    exec("DELETE FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 13");
    TRComprobante d = nuevo(13, kPtoVta);
    {
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase(),
            detail::kBloqueoNumeracionAlta + QStringLiteral(", Ventas WRITE"));
        ASSERT_TRUE(unidad.isActive());
        detail::TNumeroRechazado rechazo;
        detail::TFaltaNumerador falta = detail::TFaltaNumerador::Ninguna;
        EXPECT_EQ(detail::GuardarComprobanteNumerado(DtMod->MyConnection, contexto(kPtoVta), d,
                      hijos, QStringLiteral("Ventas WRITE"), rechazo, {}, &falta),
            detail::TResultadoNumerado::SinNumerador);
        EXPECT_EQ(falta, detail::TFaltaNumerador::Numerador);
        EXPECT_EQ(d.IdComprobante, 0);
    }
    EXPECT_EQ(comprobantes(), 1);
}

TEST_F(NumeracionTest, NumeratorSettersCaiAndNames)
{
    IncrementarNumerador(kPtoVta, 13);
    IncrementarNumerador(kPtoVta, 13);
    EXPECT_EQ(proximo(kPtoVta, 13), 3);
    SetProxNroComprobante(kPtoVta, 13, 120);
    EXPECT_EQ(proximo(kPtoVta, 13), 120);
    EXPECT_EQ(proximo(kPtoVtaCompartido, 13), 1);
    IncrementarNumerador(kPtoVta, 250); // no such numerator: nothing changes

    TRNumeradorCAI cai;
    cai.CAI = QStringLiteral("x");
    EXPECT_FALSE(CargarNumeradorCAI(kPtoVta, 250, cai));
    EXPECT_TRUE(cai.CAI.isEmpty());
    cai.IdPtoVta = kPtoVta;
    cai.Tipo = 13;
    cai.CAI = QStringLiteral("51234567890123");
    cai.CAIFechaVto = QDateAFecha(QDate(2027, 1, 31));
    cai.CAICompHasta = 5000;
    GuardarNumeradorCAI(cai);
    TRNumeradorCAI leido;
    ASSERT_TRUE(CargarNumeradorCAI(kPtoVta, 13, leido));
    EXPECT_EQ(leido.NroPtoVta, QStringLiteral("0002"));
    EXPECT_EQ(leido.CAI, cai.CAI);
    EXPECT_EQ(FechaAQDate(leido.CAIFechaVto), QDate(2027, 1, 31));
    EXPECT_EQ(leido.CAICompHasta, 5000);
    cai.CAIFechaVto = 0;
    GuardarNumeradorCAI(cai);
    EXPECT_TRUE(valor(QStringLiteral("SELECT CAIFechaVto FROM NumeradoresComprobantes WHERE "
                                     "Id_PtoVta = 1 AND Tipo = 13"))
                    .isNull());
    cai.Tipo = 0; // incomplete key: nothing written
    cai.CAI = QStringLiteral("otro");
    GuardarNumeradorCAI(cai);
    ASSERT_TRUE(CargarNumeradorCAI(kPtoVta, 13, leido));
    EXPECT_EQ(leido.CAI, QStringLiteral("51234567890123"));

    EXPECT_EQ(GetNombreCondicionIVA(2), QStringLiteral("Responsable Inscripto"));
    EXPECT_TRUE(GetNombreCondicionIVA(99).isEmpty());
    EXPECT_EQ(GetTipoAFIP(13), GetTipoAFIPComprobante(13));
    EXPECT_GT(GetTipoAFIP(13), 0);
}

// With the workstation flag of the receipts X, a receipt numbered 00000123 collides with 123 at
// the same point-of-sale number.
TEST_F(NumeracionTest, ReceiptsXByLegalNumber)
{
    TRComprobante guardado = nuevo(90, kPtoVta, QStringLiteral("123"));
    ASSERT_TRUE(InsertarComprobanteNumerado(guardado));

    detail::TContextoNumeracion ctx = contexto(kPtoVta);
    ctx.esQuarvel = true;
    TRComprobante c = nuevo(90, kPtoVta, QStringLiteral("00000123"));
    detail::TNumeroRechazado rechazo;
    EXPECT_FALSE(detail::TomarNumero(DtMod->MyConnection, ctx, c, true, true, rechazo));
    EXPECT_EQ(rechazo.chequeo, detail::TChequeoNumero::XNroLegal);
    {
        MsjGuion guion;
        detail::AvisarNumeroRechazado(rechazo);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("Ya existe el comprobante %1 : 0002-00000123")
                              .arg(GetNombreComprobante(90)) });
    }
    // Without the flag the exact number is compared, and "00000123" is another number.
    ctx.esQuarvel = false;
    EXPECT_TRUE(detail::TomarNumero(DtMod->MyConnection, ctx, c, true, true, rechazo));
}
