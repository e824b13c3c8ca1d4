// The names and attributes of the print variables. The names are what users type into layout
// files: they are spelled exactly as they stand, the trailing blank of "ValorSegundaDivisa "
// included. Each category fills its own range of slots in list order.
#include "printing/variablesformulario.h"

#include <initializer_list>

namespace {

using C = TCategoriaVariable;
// Stands for "not given" in the type and alignment of an entry; llenar and etiquetas replace it,
// so it must never be stored in a variable.
constexpr int Def = -1; // the category's default

// One line of a category list. The members are positional, so an entry that changes only the
// alignment still has to write Def for the type, as in { "UnidadRn", 12, Def, R }.
struct E
{
    const char *nombre;
    // Held as int here but stored as quint8, so a width must not exceed 255: 300 would wrap to 44.
    // The widest entry at present is LugarDeEntrega with 200.
    int largo;
    // Kept as int rather than as the enum so that it can also hold Def; the same goes for the
    // alignment.
    int tipo = Def;
    int justificado = Def;
};
constexpr int R = taRightJustify;
constexpr int L = taLeftJustify;

using Tabla = std::array<TVariableFormulario, CantidadVariablesFormulario>;

// Writes the entries one after another from the given slot and returns the slot after the last
// one, which lets a caller continue the range. It does not look at what a slot already holds, so a
// list must end before the next category's first slot; otherwise the later call overwrites its
// tail.
int llenar(Tabla &t, int slot, C categoria, TTipoDato tipo, TAlignment just,
    std::initializer_list<E> entradas)
{
    for (const E &e : entradas) {
        TVariableFormulario &v = t[slot++];
        v.Categoria = categoria;
        v.NombreVar = QString::fromLatin1(e.nombre);
        v.LargoFVar = quint8(e.largo);
        v.TipoDato = e.tipo == Def ? tipo : TTipoDato(e.tipo);
        v.Justificado = e.justificado == Def ? just : TAlignment(e.justificado);
    }
    return slot;
}

// A numbered family: stem + 1 .. n, all alike.
int familia(Tabla &t, int slot, C categoria, const char *raiz, int n, int largo)
{
    for (int i = 1; i <= n; ++i) {
        TVariableFormulario &v = t[slot++];
        v.Categoria = categoria;
        // The number is part of the name and starts at 1, while slots count from the given base:
        // ValorGen1 stands in slot 371 and ValorGen20 in slot 390.
        v.NombreVar = QString::fromLatin1(raiz) + QString::number(i);
        v.LargoFVar = quint8(largo);
        v.TipoDato = tdTexto;
        v.Justificado = taLeftJustify;
    }
    return slot;
}

// Writes the twelve variables of label n into twelve consecutive slots. The names have to match
// those that ImprimirEtiquetasEmpresas composes from stem and number; a stem changed in one place
// must change in the other.
void etiquetas(Tabla &t, int slot, int n)
{
    const E tallos[] = { { "EtiCodigoCliente", 10, Def, R }, { "EtiNombreCliente", 40 },
        { "EtiDireccionCliente", 40 }, { "EtiLocalidadProvinciaCliente", 120 },
        { "EtiCodPostalCliente", 10 }, { "EtiTelefonoCliente", 20 }, { "EtiFaxCliente", 20 },
        { "EtiNroCUITCliente", 20 }, { "EtiCondIVACliente", 20 }, { "EtiExpresoCliente", 40 },
        { "EtiContactoCliente", 30 }, { "EtiEMailCliente", 40 } };
    for (const E &e : tallos) {
        TVariableFormulario &v = t[slot++];
        v.Categoria = C::EtiquetasEmpresas;
        v.NombreVar = QString::fromLatin1(e.nombre) + QString::number(n);
        v.LargoFVar = quint8(e.largo);
        v.TipoDato = tdTexto;
        // Only the customer code gives an alignment, to the right; the other stems fall back to
        // the left.
        v.Justificado = e.justificado == Def ? taLeftJustify : TAlignment(e.justificado);
    }
}

} // namespace

// Builds the whole table from fixed starting slots. The ranges leave gaps between most categories,
// so a list can grow by a few entries without moving the slots of the categories after it.
// Inserting an entry in the middle of a list does move the rest of that list.
void detail::ArmarCatalogoVariables(Tabla &t)
{
    // Every slot is reset first, because the lists do not cover the table: the gaps keep the
    // default contents and SinCategoria, and a second build over a used table leaves nothing
    // behind.
    for (TVariableFormulario &v : t) {
        v = TVariableFormulario();
        v.Categoria = C::SinCategoria;
    }
    // Short names for the types that differ from a category's default, to keep the lists readable;
    // they are ints because the entry members are.
    const int F = tdFecha, I = tdImporte, H = tdHora, B = tdCodBarras;

    // Seventeen entries take slots 0 to 16, and 17 to 43 stay free for more issuer data.
    llenar(t, 0, C::Emisor, tdTexto, taLeftJustify,
        { { "NombreEmisor", 40 }, { "NombreFantasiaEmisor", 40 }, { "DireccionEmisor", 40 },
            { "TelefonoEmisor", 20 }, { "LocalidadEmisor", 80 }, { "CodPostalEmisor", 10 },
            { "DomicilioCompletoEmisor", 120 }, { "FaxEmisor", 20 }, { "MailEmisor", 30 },
            { "WebEmisor", 30 }, { "CuitEmisor", 13 }, { "CondicionIVAEmisor", 40 },
            { "NroIngBrutosEmisor", 20 }, { "NroImpInternosEmisor", 20 },
            { "NroJubilacionEmisor", 20 }, { "LineaEspecialEmisor", 100 },
            { "FechaInicActividades", 10, F } });

    // Forty-three entries take slots 44 to 86, so only 87 to 89 are free before the line variables
    // begin.
    llenar(t, 44, C::Comprobante, tdTexto, taLeftJustify,
        { { "FechaComprobante", 10, F }, { "HoraComprobante", 8, H }, { "FechaComprobanteDia", 2 },
            { "FechaComprobanteMes", 2 }, { "FechaComprobanteAno", 4 },
            { "FechaVtoComprobante", 10, F }, { "NombreComprobante", 30 }, { "NroComprobante", 20 },
            { "NroCompYNroPtoVta", 30 }, { "NombreYNroCompleto", 40 }, { "TipoComprobante", 7 },
            { "ModeloComprobante", 1 }, { "ConceptoComprobante", 100 }, { "CodigoVendedor", 10 },
            { "CodigoNombreVendedor", 60 }, { "NombreVendedor", 60 }, { "CondiciondePago1", 100 },
            { "CondiciondePago2", 100 }, { "NotaComprobante1", 100 }, { "NotaComprobante2", 100 },
            { "NotaComprobante3", 100 }, { "NotaComprobante4", 100 }, { "NroRemito", 100 },
            { "NroPresup", 100 }, { "NroPedido", 100 }, { "NroOrdenCompra", 100 },
            { "NombreCopia", 15 }, { "NroHoja", 20 }, { "NroMesa", 3 }, { "NroCuota", 3 },
            { "FechaEnLetras", 50 }, { "CAIE", 50 }, { "CAIEVto", 10, F }, { "CodNroTributel", 40 },
            { "CodBarrasAFIP", 60, B }, { "CodBarrasIdComp", 10, B }, { "IncoTerms", 20 },
            { "DestinoComprobante", 50 }, { "Periodo", 20 }, { "FechaMaxEntrega", 10, F },
            { "UsuarioComprobante", 20 }, { "EstadoComprobante", 20 },
            { "BultosDelComprobante", 10 } });

    // Thirty entries fill slots 90 to 119 exactly. There is no gap here: one more entry would land
    // on slot 120, which the totals overwrite just below, and the new variable would be lost.
    llenar(t, 90, C::Renglon, tdTexto, taLeftJustify,
        { { "CodigoArticuloRn", 20 }, { "CodigoExtArticuloRn", 20 }, { "CantidadRn", 10, I, R },
            { "PiezasRn", 10, I, R }, { "PaquetesRn", 10, I, R }, { "UnidadRn", 12, Def, R },
            { "DescripcionRn", 120 }, { "ImpDescuentoRn", 12, I, R },
            { "PorcDescuentoRn", 6, I, R }, { "ImporteUnitSinDescRn", 12, I, R },
            { "ImporteUnitRn", 12, I, R }, { "ImporteUnitFinalRn", 12, I, R },
            { "PorcIVARn", 12, I, R }, { "ImporteIVARn", 12, I, R }, { "ImporteTotalRn", 12, I, R },
            { "ImporteTotalFinalRn", 12, I, R }, { "CantEntregadaEnPedidoRn", 8, I, R },
            { "CantFaltaEnPedidoRn", 8, I, R }, { "NroDespachoRn", 20 },
            { "AduanaDelDespachoRn", 20 }, { "OrigenDespachoRn", 20 }, { "DespachoCompletoRn", 80 },
            { "ConceptoRn", 120 }, { "CodBarrasArticuloRn", 20, B }, { "CodArtProveedorRn", 40 },
            { "MarcaArticuloRn", 40 }, { "ObservacionRn", 80 }, { "EstadoRn", 20 },
            { "DatosVehiculoRn", 120 }, { "DatosLotesRn", 80 } });

    // Needed from here on, where the default type of a category is an amount and its text entries
    // have to say so.
    const int T = tdTexto;
    // The returned slot is kept because three blocks share this range: 32 entries take 120 to 151,
    // so s is 152 for the numbered totals that follow. An entry added to this list shifts both
    // later blocks by one.
    int s = llenar(t, 120, C::Totales, tdImporte, taRightJustify,
        { { "SubtotalComprobante", 20 }, { "Descuentos", 20, T, L }, { "ImpDescuento", 12 },
            { "PrecioUnitSinDesc", 12 }, { "SubtotalConDesc", 20 }, { "ImporteIVATotal", 20 },
            { "PorcentajeIVA1", 6 }, { "ImporteIVA1", 12 }, { "PorcentajeIVA2", 6 },
            { "ImporteIVA2", 12 }, { "PorcentajeIVA3", 6 }, { "ImporteIVA3", 12 },
            { "PorcentajeIVA4", 6 }, { "ImporteIVA4", 12 }, { "PorcentajeImpuesto", 6 },
            { "ImporteImpuesto", 12 }, { "TotalComprobante", 20 }, { "TotalComprobanteVto1", 20 },
            { "TotalComprobanteVto2", 20 }, { "ImporteEnLetras1", 80, T, L },
            { "ImporteEnLetras2", 80, T, L }, { "ValorMercaRemitida", 12 },
            { "SubtotalGravado", 20 }, { "SubtotalNoGravado", 20 }, { "SubtotalSinImpuesto", 20 },
            { "ImpIVAMonedaNacional", 20 }, { "PorcRetIngresosBrutos", 6 },
            { "ValorRetIngresosBrutos", 12 }, { "ValorRetIngBrutosXUnidad", 12 },
            { "TotalPesoComprobante", 12 }, { "CantidadArticuloComp", 12 },
            { "CantidadPiezasComp", 12 } });
    // These nine take slots 152 to 160. They are written by hand instead of through familia
    // because s has to move on with them; unlike the amounts around them they are text, 100 wide
    // and left-aligned.
    for (int i = 1; i <= 9; ++i) {
        TVariableFormulario &v = t[s++];
        v.Categoria = C::Totales;
        v.NombreVar = QStringLiteral("TotalPercepcion") + QString::number(i);
        v.LargoFVar = 100;
        v.TipoDato = tdTexto;
        v.Justificado = taLeftJustify;
    }
    // The last five totals take slots 161 to 165; the range may grow up to 174, as the currency
    // variables begin at 175.
    llenar(t, s, C::Totales, tdImporte, taRightJustify,
        { { "PorcPercepcion1", 6 }, { "PorcPercepcion2", 6 }, { "PorcPercepcion3", 6 },
            { "EfectivoRecibido", 12, Def, L }, { "Vuelto", 12, Def, L } });

    // Seven entries, slots 175 to 181. The trailing blank in the third name is part of the name,
    // so trimming it would break layouts that use it.
    llenar(t, 175, C::Divisa, tdTexto, taLeftJustify,
        { { "NombreSegundaDivisa", 10 }, { "AbrevSegundaDivisa", 3 },
            { "ValorSegundaDivisa ", 12, I, R }, { "TotalEquivSegundaDivisa", 12, I, R },
            { "ValorMonedaFacturacion", 12, I, R }, { "NombreDivisaFacturacion", 20 },
            { "AbrevDivisaFacturacion", 3 } });

    // Twenty-nine entries, slots 192 to 220, with 221 to 236 free. Letters and certificates fill
    // these too; for a certificate they hold the supplier's data.
    llenar(t, 192, C::Cliente, tdTexto, taLeftJustify,
        { { "CodigoCliente", 10 }, { "NombreCliente", 120 }, { "NombreFantasiaCliente", 120 },
            { "CodYNomCliente", 70 }, { "DireccionCliente", 80 }, { "LocalidadCliente", 80 },
            { "ProvinciaCliente", 20 }, { "LocalidadProvinciaCliente", 120 },
            { "DomicilioCompletoCliente", 120 }, { "TelefonoCliente", 20 }, { "FaxCliente", 20 },
            { "CodPostalCliente", 10 }, { "NroCUITCliente", 20 }, { "CondIVACliente", 40 },
            { "CodCondIVACliente", 1 }, { "CondIVACliCFinalX", 1 }, { "CondIVACliRespInscX", 1 },
            { "CondIVACliMonoX", 1 }, { "CondIVACliExentoX", 1 }, { "CodProveedorCliente", 30 },
            { "ContactoCliente", 30 }, { "EMailCliente", 40 }, { "WebCliente", 40 },
            { "SaldoCtaCteCliente", 12, I, R }, { "LeyendaSaldoCtaCteCliente", 80, Def, R },
            { "ObservacionesCliente", 80 }, { "CoberturaMedicaCliente", 40 },
            { "CoberturaMedicaNroAfiliadoCliente", 40 }, { "RubroCliente", 20 } });

    // Eleven entries, slots 237 to 247. ExpresoCliente belongs to this category although its name
    // ends like the customer's. The names spelled "DirecionTransporte" and "LocalidaTransporte"
    // must stay so, since layouts refer to them by that spelling.
    llenar(t, 237, C::Transporte, tdTexto, taLeftJustify,
        { { "ExpresoCliente", 80 }, { "CodigoTransporte", 10 }, { "NombreTransporte", 80 },
            { "DirecionTransporte", 40 }, { "LocalidaTransporte", 20 },
            { "ProvinciaTransporte", 20 }, { "TelefonoTransporte", 20 },
            { "CodPostalTransporte", 10 }, { "NroCUITTransporte", 13 }, { "CondIVATransporte", 1 },
            { "LugarDeEntrega", 200 } });

    // Eighteen entries, slots 257 to 274. ImprimirCarta fills the customer variables of slots 192
    // onward, not the names ending in Carta listed here.
    llenar(t, 257, C::Cartas, tdTexto, taLeftJustify,
        { { "CodigoClienteCarta", 10, Def, R }, { "NombreClienteCarta", 40 },
            { "DireccionClienteCarta", 40 }, { "LocalidadClienteCarta", 20 },
            { "ProvinciaClienteCarta", 20 }, { "TelefonoClienteCarta", 20 },
            { "FaxClienteCarta", 20 }, { "CodPostalClienteCarta", 10 },
            { "NroCUITClienteCarta", 20 }, { "CondIVAClienteCarta", 20 },
            { "CodCondIVAClienteCarta", 1 }, { "ExpresoClienteCarta", 40 },
            { "CodProveedorClienteCarta", 10 }, { "ContactoClienteCarta", 30 },
            { "EMailClienteCarta", 40 }, { "WebCliente", 40 }, { "FechaCarta", 10, F },
            { "FechaEnLetrasCarta", 50 } });

    // Six entries, slots 284 to 289, with ten free before the payroll range.
    llenar(t, 284, C::TarjetaCredito, tdTexto, taLeftJustify,
        { { "NombreTitularTCredito", 40 }, { "TCredito", 40 }, { "NombreTCredito", 45 },
            { "NroTCredito", 20 }, { "NroCuponTCredito", 20 }, { "DivisaCuponTCredito", 10 } });

    // Thirty-two entries, slots 300 to 331. The plus sign in "TtlAsigFam+TtlHabSinDescSueldos" is
    // an ordinary character of the name, not an operation.
    llenar(t, 300, C::Sueldos, tdTexto, taLeftJustify,
        { { "NombreEmpresaSueldos", 30 }, { "CajaJubilacionesSueldos", 20 },
            { "NroInscripcionSueldos", 20 }, { "NroCuitEmpresaSueldos", 15 },
            { "DireccionEmpresaSueldos", 30 }, { "LocalidadEmpresaSueldos", 20 },
            { "ProvinciaEmpresaSueldos", 20 }, { "BancoEmpresaSueldos", 20 },
            { "NroReciboSueldos", 20 }, { "NombreEmpleadoSueldos", 40 },
            { "DocumentoEmpleadoSueldos", 15 }, { "NroCuitEmpleadoSueldos", 15 },
            { "SeccionEmpleadoSueldos", 10 }, { "CategoriaEmpleadoSueldos", 15 },
            { "NroLegajoEmpleadoSueldos", 10 }, { "EstadoCivilEmpleadoSueldos", 10 },
            { "AntiguedadRecEmpleadoSueldos", 10, Def, R }, { "TareaDesemEmpleadoSueldos", 20 },
            { "RemuneracionBasicaSueldos", 12, I, R }, { "FechaIngresoEmpleadoSueldos", 10, F },
            { "BancoDepositoEmpleadoSueldos", 20 }, { "PeriodoDepositadoEmpleadoSueldos", 15 },
            { "FechaDepositoEmpleadoSueldos", 10, F }, { "PeriodoAbonadoEmpleadoSueldos", 15 },
            { "LugarFechaPagoEmpleadoSueldos", 40 }, { "HABCAPSueldos", 12, I, R },
            { "ASAPSueldos", 12, I, R }, { "SinDescuentoSueldos", 12, I, R },
            { "TotalDescuentosSueldos", 12, I, R }, { "TtlAsigFam+TtlHabSinDescSueldos", 12, I, R },
            { "TotalRemuneracionesSueldos", 12, I, R }, { "TotalAPagarSueldos", 12, I, R } });

    // Amounts aligned to the right are the default here, so the three descriptive entries override
    // both type and alignment. They take slots 350 to 355.
    llenar(t, 350, C::RenglonSueldos, tdImporte, taRightJustify,
        { { "DescuentosRenglonRnS", 12 }, { "RenumeracionRenglonRnS", 12 },
            { "ValorUnitarioRnS", 12 }, { "UnidadesConceptoRnS", 5, T, L },
            { "CodigoConceptoRnS", 10, T, L }, { "DescripcionConceptoRnS", 30, T, L } });

    // The four families adjoin: 371 to 390, 391 to 400, 401 to 410 and 411 to 420. A larger count
    // in one of the first three would therefore need the later bases moved. All are text, so
    // whoever fills them must format amounts first, as the certificates do.
    familia(t, 371, C::ValoresGenericos, "ValorGen", 20, 140);
    familia(t, 391, C::RenglonesValoresGenericosA, "RValorGenA", 10, 100);
    familia(t, 401, C::RenglonesValoresGenericosB, "RValorGenB", 10, 100);
    familia(t, 411, C::RenglonesValoresGenericosC, "RValorGenC", 10, 100);

    // Ten entries, slots 426 to 435. Day, month and year are separate variables, with the month as
    // text 20 wide, so that a layout can place each part on its own.
    llenar(t, 426, C::ChequePropio, tdTexto, taLeftJustify,
        { { "ChqNroInterno", 10 }, { "ChqDiaEmision", 2 }, { "ChqMesLetrasEmision", 20 },
            { "ChqAnoEmision", 4 }, { "ChqDiaPago", 2 }, { "ChqMesLetrasPago", 20 },
            { "ChqAnoPago", 4 }, { "ChqPagueseA", 80 }, { "ChqImporte", 12, I, R },
            { "ChqImporteLetras", 80 } });

    // Labels 1 and 2 take slots 440 to 451 and 452 to 463.
    etiquetas(t, 440, 1);
    etiquetas(t, 452, 2);
    // Label 3 begins at 465, leaving slot 464 unused, which is why the first two labels are not
    // part of this formula. Label 4 begins at 477 and label 24 at 717, so it ends at 728, the
    // highest slot written. The table must hold at least 729 variables, because indexing the array
    // checks no bounds.
    for (int n = 3; n <= 24; ++n)
        etiquetas(t, 465 + 12 * (n - 3), n);
}
