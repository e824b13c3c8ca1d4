/*
 * Works out what a collection, payment, deposit or sale of cheques is made of, keeping part of its
 * state in the object and part in temporary tables of the main connection. InicializarConformacion
 * goes first, because it clears the other-taxes total that ArmarConceptoEIVA fills and sets the
 * currency that RecalcularTotales converts into. CrearTablasTrabajo has to run before
 * RecalcularTotales, which cleans and sums those tables. RecalcularTotales can run again after
 * each change, since it derives its totals afresh from the cash fields, the applied credit and the
 * tables. HayExcedenteReimputable then reads what both ArmarConceptoEIVA and RecalcularTotales
 * left behind.
 */
#include "accounts/conformacioncobro.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/otrostributos.h"
#include "vouchers/tiposcomprobantes.h"

#include <QStringList>
#include <iterator>
#include <utility>

namespace {

// Cuts instead of rounding, so 100.999 gives 100.99.
TImporte corte2(const TImporte &x)
{
    return importes::TruncarDecimales(2, x);
}

// Takes an amount from currency `de` to currency `a` by the values of both. A null or blank `de`
// counts as 'P'; `a` gets no such treatment, so callers pass a real currency letter.
TImporte convertir(QChar de, QChar a, const TImporte &importe)
{
    if (de.isNull() || de == QLatin1Char(' '))
        de = QLatin1Char('P');
    // The same currency returns the amount untouched, with no reading of values and no rounding
    // from a conversion.
    if (de == a)
        return importe;
    return ConvertirImporteXCotizaciones(importe, GetValorDivisa(de), GetValorDivisa(a));
}

// Adds a VAT row to the slot of its rate, or opens the first free slot for it; IdTasaIVA 0 marks a
// free slot. Two rows of 100 and 50 at the same rate end as one slot with a base of 150.
void acumularTasaIVA(TARCompIVA &iva, const TRCompIVA &fila)
{
    for (TRCompIVA &r : iva) {
        // Slots fill from the front, so a free one means that the rate isn't further on and one
        // pass is enough. This holds only while the array was emptied before the first row.
        if (r.IdTasaIVA == fila.IdTasaIVA || r.IdTasaIVA == 0) {
            if (r.IdTasaIVA == 0) {
                r.IdTasaIVA = fila.IdTasaIVA;
                r.PorcIVA = fila.PorcIVA;
            }
            r.BaseImp += fila.BaseImp;
            r.ImporteIVA += fila.ImporteIVA;
            return;
        }
    }
}

// The rate arrives as a double; fixing it at 4 decimals, half away from zero, keeps binary noise
// out of the decimal sums. A rate read as 10.4999999999 becomes 10.5.
TImporte porcentajeIVA(quint8 tasa)
{
    return TImporte::DesdeDoubleAproximado(
        GetPorcentajeIVA(tasa), TModoRedondeo::MitadAlejandoseDeCero)
        .Redondear(4, TModoRedondeo::MitadAlejandoseDeCero);
}

// clang-format off
const char *const kTablasTrabajo[] = {
    "CREATE TEMPORARY TABLE CobroConfTrfBco (Id_Banco BIGINT NULL, CodigoBanco VARCHAR(10), "
    "FechaRecibido DATE, Id_PtoVta SMALLINT NULL, NroPtoVta VARCHAR(4), NroTrfBco VARCHAR(10), "
    "Divisa CHAR(1) DEFAULT 'P', Importe DECIMAL(20,9) NOT NULL DEFAULT 0)",

    "CREATE TEMPORARY TABLE CobroConfCheques (Id_Cheque BIGINT NULL, FechaDeposito DATE, "
    "Id_EntidadBancaria BIGINT(20) NULL, Id_Banco BIGINT(20) NULL, CodigoBanco VARCHAR(10), "
    "Id_Chequera INT NULL, NroInterno VARCHAR(10), NroCheque VARCHAR(10), "
    "Divisa CHAR(1) DEFAULT 'P', Importe DECIMAL(20,9) NOT NULL DEFAULT 0, "
    "Clase TINYINT UNSIGNED DEFAULT 1, ClaseNombre VARCHAR(20), EsPropio BOOLEAN DEFAULT FALSE, "
    "EsNoALaOrden BOOLEAN DEFAULT FALSE, FirmanteNombre VARCHAR(40), FirmanteCuit VARCHAR(20), "
    "ImagenFrente MEDIUMBLOB, ImagenDorso MEDIUMBLOB)",

    "CREATE TEMPORARY TABLE CobroConfTarjetas (FechaDeposito DATE, Clase TINYINT UNSIGNED, "
    "Id_Tarjeta BIGINT NULL, CodigoTarjeta VARCHAR(10), Id_Banco_Emisor BIGINT NULL, "
    "CodigoBanco_Emisor VARCHAR(10), NroTarjeta VARCHAR(20), FechaVenceTarj DATE, "
    "Codigo_Seguridad VARCHAR(10), CodAutorizacion VARCHAR(10), CantCuotas TINYINT UNSIGNED, "
    "Divisa CHAR(1) DEFAULT 'P', InteresPorc DECIMAL(20,9) NOT NULL DEFAULT 0, "
    "ImporteCuota DECIMAL(20,9) NOT NULL DEFAULT 0, ImporteTotal DECIMAL(20,9) NOT NULL DEFAULT 0, "
    "TitularNombre VARCHAR(40), TitularTipoDoc TINYINT UNSIGNED, TitularNroDoc VARCHAR(20), "
    "TitularImagen MEDIUMBLOB, Id_Banco_Acred BIGINT NULL, CodigoBanco_Acred VARCHAR(10), "
    "Nro_Terminal_Posnet VARCHAR(10), NroCupon VARCHAR(10), NroLote VARCHAR(10))",

    "CREATE TEMPORARY TABLE %1 (Fecha DATE, TipoComprobante TINYINT UNSIGNED, "
    "TipoStr VARCHAR(5), Id_PtoVta SMALLINT NULL, NroPtoVta VARCHAR(4), "
    "NroComprobante VARCHAR(10), NroCompleto VARCHAR(20), Divisa CHAR(1) DEFAULT 'P', "
    "Id_Tributo TINYINT UNSIGNED NULL, Id_GrupoAFIP TINYINT UNSIGNED NULL, "
    "Id_AgentePercRet SMALLINT NULL, EsInscripto BOOLEAN DEFAULT FALSE, "
    "CodigoRegimen VARCHAR(20) NULL, Concepto VARCHAR(50), "
    "Id_TasaIVA TINYINT NOT NULL DEFAULT 5, PorcAlicuotaIVA DECIMAL(20,9) NOT NULL DEFAULT 21, "
    "ImporteOtrosTributos DECIMAL(20,9) NOT NULL DEFAULT 0, Porc DECIMAL(5,2) NOT NULL DEFAULT 0, "
    "BaseImp DECIMAL(20,9) NOT NULL DEFAULT 0, Importe DECIMAL(20,9) NOT NULL DEFAULT 0)",

    "CREATE TEMPORARY TABLE CobroConfRetIB (Fecha DATE, TipoComprobante TINYINT UNSIGNED, "
    "TipoStr VARCHAR(5), Id_PtoVta SMALLINT NULL, NroPtoVta VARCHAR(4), "
    "NroComprobante VARCHAR(10), Divisa CHAR(1) DEFAULT 'P', Id_Tributo TINYINT UNSIGNED NULL, "
    "Id_GrupoAFIP TINYINT UNSIGNED NULL, Id_AgentePercRet SMALLINT NULL, "
    "Id_Provincia SMALLINT DEFAULT 1, Provincia VARCHAR(40), "
    "Id_TasaIVA TINYINT UNSIGNED DEFAULT 5, PorcAlicuotaIVA DECIMAL(20,9) DEFAULT 21, "
    "ImporteOtrosTributos DECIMAL(20,9) DEFAULT 0, Porc DECIMAL(5,2) DEFAULT 0, "
    "BaseImp DECIMAL(20,9) DEFAULT 0, Minimo DECIMAL(20,9) DEFAULT 0, "
    "Importe DECIMAL(20,9) NOT NULL DEFAULT 0)",

    "CREATE TEMPORARY TABLE CobroConfRetOtraRet (Fecha DATE, "
    "TipoComprobante TINYINT UNSIGNED DEFAULT 120, TipoStr VARCHAR(5), Id_PtoVta SMALLINT NULL, "
    "Id_Sucursal BIGINT NULL, Id_GrupoAFIP TINYINT UNSIGNED DEFAULT 4, NroPtoVta VARCHAR(4), "
    "NroComprobante VARCHAR(10), Concepto VARCHAR(60), Divisa CHAR(1) DEFAULT 'P', "
    "Porc DECIMAL(5,2) DEFAULT 0, BaseImp DECIMAL(20,9) DEFAULT 0, "
    "Importe DECIMAL(20,9) NOT NULL DEFAULT 0)",

    "CREATE TEMPORARY TABLE CobroConfNotasCredito (Fecha DATE, IdCompNC BIGINT NULL, "
    "NombreCompletoComp VARCHAR(120), Importe DECIMAL(20,9) NOT NULL DEFAULT 0)",
};
// clang-format on

const char *const kTablasRetencion[]
    = { TablasConformacion::RetIva, TablasConformacion::RetGan, TablasConformacion::RetSUSS };

// The position in this array is the number in the column aliases Ret0 to Ret4 of
// RecalcularTotales, which builds and reads them by the same index. A table added here enters the
// withholdings total with no other change there.
const char *const kTodasRetenciones[] = { TablasConformacion::RetIva, TablasConformacion::RetIB,
    TablasConformacion::RetGan, TablasConformacion::RetSUSS, TablasConformacion::RetOtraRet };

// Cheques without number or amount go; of repeated ones (same deposit date, number and amount,
// and also same bank and drawer: cheques of two banks are two cheques) one stays.
void depurarCheques()
{
    // Goes before the search for repeats, so that blank rows neither form groups nor trigger the
    // copy below.
    EjecutarDtMod(
        { QStringLiteral("DELETE FROM CobroConfCheques WHERE (NroCheque IS NULL) OR "
                         "(TRIM(NroCheque) = '') OR (Importe IS NULL) OR (Importe = 0)") });
    // Used both to detect the repeats and to number them, so the two steps can't disagree on what
    // a repeat is. IFNULL puts a missing bank with bank 0 and a missing drawer with an empty one;
    // null deposit dates also fall in one group, as SQL grouping treats nulls as equal.
    const QString grupo = QStringLiteral(
        "FechaDeposito, NroCheque, Importe, IFNULL(Id_EntidadBancaria, 0), IFNULL(Id_Banco, 0), "
        "IFNULL(FirmanteCuit, '')");
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) AS N FROM (SELECT 1 FROM "
                                        "CobroConfCheques GROUP BY %1 HAVING COUNT(*) > 1) R")
                             .arg(grupo) });
    // Without repeats the table stays as it is, which spares the copy of rows that may carry two
    // images each.
    if (q->isEmpty() || EnteroCampo(*q, "N") == 0)
        return;
    // The rows have no key: the first of each group is kept through a copy.
    const QString columnas = QStringLiteral(
        "Id_Fila, Id_Cheque, FechaDeposito, Id_EntidadBancaria, Id_Banco, "
        "CodigoBanco, Id_Chequera, NroInterno, NroCheque, Divisa, Importe, Clase, ClaseNombre, "
        "EsPropio, EsNoALaOrden, FirmanteNombre, FirmanteCuit, ImagenFrente, ImagenDorso");
    // LIKE gives the copy the same columns in the same order, which the two inserts below rely on
    // as they name no target columns. The column list above must follow that order too, and a
    // column added to the work table must be added to it.
    EjecutarDtMod(
        { QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS CobroConfChequesUnicos LIKE "
                         "CobroConfCheques") });
    // The copy table outlives this call on the connection, so rows from an earlier run would
    // otherwise come back as cheques.
    EjecutarDtMod({ QStringLiteral("DELETE FROM CobroConfChequesUnicos") });
    // The columns are listed instead of taken with * because the inner query adds Rn, which the
    // copy table has no place for.
    EjecutarDtMod(
        { QStringLiteral("INSERT INTO CobroConfChequesUnicos SELECT %1 FROM (SELECT C.*, "
                         "ROW_NUMBER() OVER (PARTITION BY %2) AS Rn FROM CobroConfCheques C) "
                         "R WHERE R.Rn = 1")
                .arg(columnas, grupo) });
    EjecutarDtMod({ QStringLiteral("DELETE FROM CobroConfCheques") });
    // Id_Fila travels with the row, so the cheques that stay keep the key by which they are edited
    // and deleted.
    EjecutarDtMod(
        { QStringLiteral("INSERT INTO CobroConfCheques SELECT * FROM CobroConfChequesUnicos") });
}

} // namespace

// Takes its own copy of the unpaid vouchers, so later changes to the caller's list don't reach
// this object. Nothing is computed here: dates, currencies and balances wait for
// InicializarConformacion.
TConformacionCobro::TConformacionCobro(TOperCobranza op, TOrigenImputacion origen,
    const TAComprobantesImpagos &impagos, const TImporte &importe, const TREmpresa &empresa)
    : TOper(op)
    , OrigenImputacion(origen)
    , CImpagos(std::make_unique<TAComprobantesImpagos>(impagos))
    , E(empresa)
    , ImpAImputar(importe)
{ }

// Leaves the cash amounts, Restan and the voucher data alone; it resets the totals and the context
// they are worked out in.
void TConformacionCobro::InicializarConformacion(TDateTime fecha)
{
    TotalOTFacturas = TotSaldoCtaCte = TotTrfBco = TotCheques = TotTarjetas = TotRet = TotNCs
        = TotalPantalla = TotalTotal = CtaCteSaldoActual = CtaCteSaldoNuevo = TImporte();
    Fecha = EsFechaVacia(fecha) ? GetFechaHoraServidor() : fecha;
    Nota.clear();
    DivisaOperacion = GetMonedaSucursal();
    auto q = LeerDtMod({ QStringLiteral("SELECT GetMonedaExtranjeraSucursal(:s) AS M") },
        QStringLiteral("s"), GetIdSucursal());
    const QString extranjera = q->isEmpty() ? QString() : TextoCampo(*q, "M");
    // A null character means that the branch has no foreign currency; convertir would read it as
    // 'P'.
    DivisaExtranjeraEfectivoCaja = extranjera.isEmpty() ? QChar() : extranjera.at(0);
    // The balance comes from the company record handed to the constructor, not from a new read of
    // the ledger.
    CtaCteSaldoActual = E.SaldoCtaCteTMP;
    CtaCteSaldoNuevo = CtaCteSaldoActual;
    IdPtoVtaConformacion = qint32(GetDefaultIdPtoVta());
}

// Walks the loaded vouchers once, scaling the VAT and other taxes of each by its PorcAPagar.
// Without vouchers it returns no ids and leaves IdsCompsIN and SaldoNoImputado as they were;
// HayExcedenteReimputable checks for vouchers before it uses either.
void TConformacionCobro::ArmarConceptoEIVA()
{
    Concepto.clear();
    LimpiarArrayCompIVA(ACIVA);
    if (HayComprobantesImpagosCargados(*CImpagos)) {
        IdsCompsIN.clear();
        SaldoNoImputado = TImporte();
        TImporte suma;
        TImporte otros;
        for (const TRComprobanteImpago &e : *CImpagos) {
            // The list may hold empty entries; they must not add a stray comma or id.
            if (!ComprobanteTieneDatos(e.C))
                continue;
            suma += e.ImporteAImputar;
            Concepto += GetNombreAbrevComprobante(e.C.TipoComprobante).trimmed() + QLatin1Char(' ')
                + e.C.NroComprobante.trimmed() + QLatin1Char(',');
            IdsCompsIN += QString::number(e.C.IdComprobante) + QLatin1Char(',');
            SaldoNoImputado += e.SaldoRestante;
            TARCompIVA iva;
            CargarCompIVA(e.C.IdComprobante, iva);
            for (TRCompIVA r : iva) {
                if (r.IdTasaIVA == 0)
                    continue;
                // The base is scaled first and the tax worked out again from it, so the two agree
                // at the row's rate. A base of 1000 at 21% paid at 50% gives a base of 500 and a
                // tax of 105. The loop variable is a copy, so the loaded rows keep their values.
                r.BaseImp = r.BaseImp.Porcentaje(e.PorcAPagar, importes::ModoCalculo);
                r.ImporteIVA = r.BaseImp.Porcentaje(r.PorcIVA, importes::ModoCalculo);
                acumularTasaIVA(ACIVA, r);
            }
            auto ot = std::make_unique<TAROtrosTributos>();
            if (CargarOtrosTributos(e.C.IdComprobante, false, *ot))
                for (const TROtrosTributos &t : *ot)
                    if (!t.Importe.EsCero())
                        otros += t.Importe.Porcentaje(e.PorcAPagar, importes::ModoCalculo);
        }
        VTTOT.ImporteOT = otros;
        TotalOTFacturas = otros;
        // Drops the last comma, as "12,15," would break the list of ids to exclude that
        // HayExcedenteReimputable passes on.
        IdsCompsIN.chop(1);
        // Compared at 2 decimals, so that fractions of a cent left by the percentages don't mark a
        // payment on account.
        if (importes::Redondear2(suma) != importes::Redondear2(ImpAImputar))
            Concepto += QStringLiteral(" Pago a Cuenta ");
        // One character is right in both cases: the comma after the last voucher, or the blank
        // that ends the text added above.
        if (!Concepto.isEmpty())
            Concepto.chop(1);
        return;
    }
    switch (TOper) {
    case TOCCobro:
    case TOCPago: {
        Concepto = QStringLiteral("Pago a Cuenta");
        TRCompIVA r;
        r.IdTasaIVA = 5;
        r.PorcIVA = porcentajeIVA(5);
        // The amount includes the tax, so the base is amount * 100 / (100 + rate): 1210 at 21%
        // gives 121000 / 121 = 1000, and the tax below is 210. PorcIVA must be set before this
        // line. The base is cut to 2 decimals, so 100 gives 82.64.
        r.BaseImp = importes::TruncarDecimales(
            2, importes::DividirSeguro(ImpAImputar * 100, TImporte(100) + r.PorcIVA));
        r.ImporteIVA = r.BaseImp.Porcentaje(r.PorcIVA, importes::ModoCalculo);
        // The array was emptied at the start, so this is its only VAT row.
        ACIVA[0] = r;
        break;
    }
    case TOCDepBco:
        Concepto = QStringLiteral("Depósito en Banco");
        break;
    case TOCVtaChq:
        Concepto = QStringLiteral("Venta de Cheques");
        break;
    }
}

// Drops whatever an earlier operation left on the connection and starts with empty tables, so rows
// already typed are lost if it runs again midway. A refused statement throws.
void TConformacionCobro::CrearTablasTrabajo()
{
    // One statement drops them all.
    QStringList tablas;
    for (const char *t : { TablasConformacion::Transferencias, TablasConformacion::Cheques,
             TablasConformacion::Tarjetas, TablasConformacion::RetIva, TablasConformacion::RetGan,
             TablasConformacion::RetSUSS, TablasConformacion::RetIB, TablasConformacion::RetOtraRet,
             TablasConformacion::NotasCredito })
        tablas << QLatin1String(t);
    QStringList sentencias { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ")
        + tablas.join(QStringLiteral(", ")) };
    // Every work table has a row key, so that the pages edit and delete one row of it.
    auto crear = [&](QString sql) {
        // Goes in after the first parenthesis, so each CREATE text must have its column list as
        // its first one.
        sql.insert(sql.indexOf(QLatin1Char('(')) + 1,
            QLatin1String("Id_Fila INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "));
        sentencias << sql;
    };
    crear(QString::fromLatin1(kTablasTrabajo[0]));
    crear(QString::fromLatin1(kTablasTrabajo[1]));
    crear(QString::fromLatin1(kTablasTrabajo[2]));
    // Text 3 is the only one with a %1 for the table name, and it serves three withholding tables
    // of the same shape. The texts are picked by position, so reordering the array means changing
    // these calls.
    for (const char *t : kTablasRetencion)
        crear(QString::fromLatin1(kTablasTrabajo[3]).arg(QLatin1String(t)));
    crear(QString::fromLatin1(kTablasTrabajo[4]));
    crear(QString::fromLatin1(kTablasTrabajo[5]));
    crear(QString::fromLatin1(kTablasTrabajo[6]));
    // Outside a unit of work the ten statements travel as one compound statement (one round
    // trip); inside one, where a statement that begins with BEGIN is refused, one by one.
    if (platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) == 0)
        sentencias = QStringList { QStringLiteral("BEGIN NOT ATOMIC ")
            + sentencias.join(QStringLiteral("; ")) + QStringLiteral("; END") };
    // Holds either the single compound statement or the drop followed by the nine creates, in that
    // order; the first failure throws and the rest don't run.
    for (const QString &sql : std::as_const(sentencias))
        EjecutarDtModOLanzar(
            { sql }, {}, QStringLiteral("No se pudieron preparar las tablas de la operación."));
}

// Call it after any change to the cash, the credit or a work table; the totals, Restan and
// PuedeTerminar are stale until then. It also writes, since it removes cheque rows.
void TConformacionCobro::RecalcularTotales()
{
    // Must come before the sums, or a repeated cheque would count twice.
    depurarCheques();
    // Every total in one read: a row per table and currency for cheques (C) and transfers (T),
    // converted into the operation's currency here, and one row (S) with the plain sums.
    QStringList sumas { QStringLiteral("(SELECT SUM(ImporteTotal) FROM CobroConfTarjetas) AS Tarj"),
        QStringLiteral("(SELECT SUM(Importe) FROM CobroConfNotasCredito) AS NC") };
    // The first part names the columns.
    QStringList nulos { QStringLiteral("NULL AS Tarj"), QStringLiteral("NULL AS NC") };
    for (size_t i = 0; i < std::size(kTodasRetenciones); ++i) {
        sumas << QStringLiteral("(SELECT SUM(Importe) FROM %1) AS Ret%2")
                     .arg(QLatin1String(kTodasRetenciones[i]))
                     .arg(i);
        // The parts of a UNION need the same number of columns in the same order, so this list and
        // `sumas` have to grow together.
        nulos << QStringLiteral("NULL AS Ret%1").arg(i);
    }
    const QString porDivisa
        = QStringLiteral("SELECT '%1' AS Tabla, Divisa, SUM(Importe) AS Ttl, %2 FROM %3 GROUP BY "
                         "Divisa UNION ALL ");
    // Cheques in two currencies give two C rows, while a table without rows gives none. The S part
    // has no FROM of its own and so returns its row even when all the tables are empty.
    auto q = LeerDtMod({ porDivisa.arg(QStringLiteral("C"), nulos.join(QStringLiteral(", ")),
                             QLatin1String(TablasConformacion::Cheques))
        + porDivisa.arg(QStringLiteral("T"), nulos.join(QStringLiteral(", ")),
            QLatin1String(TablasConformacion::Transferencias))
        + QStringLiteral("SELECT 'S', NULL, NULL, ") + sumas.join(QStringLiteral(", ")) });
    // Set to zero here because the loop only adds to them, and an empty table brings no row that
    // would reset its total.
    TotCheques = TImporte();
    TotTrfBco = TImporte();
    for (; !q->eof(); q->next()) {
        const QString tabla = TextoCampo(*q, "Tabla");
        if (tabla == QLatin1String("S")) {
            TotTarjetas = ImporteCampo(*q, "Tarj");
            TotNCs = ImporteCampo(*q, "NC");
            TotRet = TImporte();
            for (size_t i = 0; i < std::size(kTodasRetenciones); ++i)
                TotRet += ImporteCampo(*q, QStringLiteral("Ret%1").arg(i));
            continue;
        }
        const QString d = TextoCampo(*q, "Divisa");
        (tabla == QLatin1String("C") ? TotCheques : TotTrfBco)
            += convertir(d.isEmpty() ? QChar() : d.at(0), DivisaOperacion, ImporteCampo(*q, "Ttl"));
    }
    const TImporte extranjero
        = convertir(DivisaExtranjeraEfectivoCaja, DivisaOperacion, EfectivoExtranjero);
    TotalPantalla = EfectivoLocal + extranjero + TotSaldoCtaCte + TotCheques + TotTrfBco
        + TotTarjetas + TotRet + TotNCs;
    // The credit applied covers part of the amount but is no new money, so it stays out of what
    // moves the balance. With 800 in cash and 200 of credit, TotalPantalla is 1000 and TotalTotal
    // 800.
    TotalTotal = TotalPantalla - TotSaldoCtaCte;
    // Each side is cut before subtracting, so 100.009 against 100.001 leaves 0 and not 0.008. A
    // negative result is the excess composed over the amount.
    Restan = corte2(ImpAImputar) - corte2(TotalPantalla);
    // A collection lowers the balance and the other operations raise it: from 5000 with a
    // TotalTotal of 800, 4200 or 5800.
    CtaCteSaldoNuevo
        = TOper == TOCCobro ? CtaCteSaldoActual - TotalTotal : CtaCteSaldoActual + TotalTotal;
    MensajeEstado.clear();
    // Pending withholdings come first and block the end even when the amounts match.
    if (RetencionesPendientes) {
        PuedeTerminar = false;
        MensajeEstado = QStringLiteral(
            "Actualice el padrón de sus empresas y vuelva a calcular las retenciones.");
    } else if (E.CuentaCC) {
        // A company with CuentaCC may compose more than the amount but not less; a shortfall
        // blocks the end with MensajeEstado left empty.
        PuedeTerminar = Restan <= TImporte();
    } else {
        // Without CuentaCC the totals must be equal. They are compared rounded, not cut: 99.996
        // matches 100.00 here, although Restan shows 0.01.
        PuedeTerminar = importes::Redondear2(TotalPantalla) == importes::Redondear2(ImpAImputar);
        if (!PuedeTerminar)
            MensajeEstado
                = QStringLiteral("El Importe a Aplicar debe ser Igual al Importe a Imputar.");
    }
}

// Needs Restan from RecalcularTotales, and SaldoNoImputado and IdsCompsIN from ArmarConceptoEIVA,
// all for the current vouchers.
bool TConformacionCobro::HayExcedenteReimputable() const
{
    if (!Restan.EsNegativo() || !HayComprobantesImpagosCargados(*CImpagos))
        return false;
    // A balance left in the loaded vouchers already answers the question, without going to the
    // database.
    if (!SaldoNoImputado.EsCero())
        return true;
    // The loaded vouchers are excluded by their ids, so only other unpaid ones of the company
    // count.
    return ContarComprobantesEmpresaExcluyendo(
               E.IdEmpresa, {}, SetOfEstadoComprobante { Estados::Impago }, 0, 0, IdsCompsIN)
        > 0;
}
