/*
 * Holds one open fiscal printer for a point of sale, set up from its stored settings, and logs,
 * decodes and shows what the device answers. InicializarImpFiscal creates the shared object, loads
 * the settings and opens the device through the Hasar or the Epson path; if a step fails, no
 * object remains. The state queries and log functions here reach that object through KzFisc(), so
 * they depend on a successful start and must cope with null outside it. Commands and answers are
 * written to Fiscal.log around the device calls, and FinalizarImpFiscal ends the session and
 * destroys the object.
 */
#include "fiscal/kzfiscal.h"

#include "foundation/kzconjcodigos.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// A function-local static, built on first use. A null pointer is the only sign that no printer is
// open.
std::unique_ptr<TKzFisc> &driver()
{
    static std::unique_ptr<TKzFisc> d;
    return d;
}

const QChar kFS(SeparadorCampos);

} // namespace

bool EsModeloHasar(int modelo)
{
    static constexpr SetOfByte hasar { 8, 9, 13, 19, 32, 35 };
    return hasar.contiene(modelo);
}

// Lends the pointer without giving up ownership: it is null when no printer is open, and a copy
// kept across FinalizarImpFiscal or a change of point of sale dangles.
TKzFisc *KzFisc()
{
    return driver().get();
}

// Both controls are created whatever the brand, because the settings are not loaded yet. EpsonOcx
// is created later, only for model 100.
TKzFisc::TKzFisc()
    : HasarOcx(new THASAR)
    , EpsonFPHostControl1(new TEpsonFPHostControl)
{
    EpsonFPHostControl1->CommPort = 6; // COM7 until the settings say otherwise
    EpsonFPHostControl1->BaudRate = 9600;
}

// The port is closed before its control is deleted. The Hasar control is not told to finish here;
// FinalizarImpFiscal does that first.
TKzFisc::~TKzFisc()
{
    EpsonFPHostControl1->ClosePort();
    delete EpsonFPHostControl1;
    delete HasarOcx;
}

// ---- Settings ---------------------------------------------------------------------------------

bool TKzFisc::CargarDatosFiscales(qint32 idPtoVta)
{
    // Id 0 means no point of sale and is refused without a query.
    if (idPtoVta == 0)
        return false;
    // Rows with Estado 22 do not count. If several others match, the first one returned is used.
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM PuntosDeVentasDatosFiscales"),
                           QStringLiteral("WHERE (Id_PtoVta = :id)AND NOT(Estado = 22)") },
        QStringLiteral("id"), idPtoVta);
    // With no row the function leaves before touching MyQPtsVtsDatosFiscales.
    if (q->isEmpty())
        return false;
    q->first();
    TDatosFiscalesPtoVta &d = MyQPtsVtsDatosFiscales;
    d.IdPtoVta = idPtoVta;
    d.Marca = q->fieldByName(QStringLiteral("Marca")).asString();
    d.Modelo = int(q->fieldByName(QStringLiteral("Modelo")).asInteger());
    d.Puerto = int(q->fieldByName(QStringLiteral("Puerto")).asInteger());
    d.Baudios = int(q->fieldByName(QStringLiteral("Baudios")).asInteger());
    d.TiempoDeEspera = int(q->fieldByName(QStringLiteral("TiempoDeEspera")).asInteger());
    d.ImporteMaxComp = ImporteCampo(q->fieldByName(QStringLiteral("ImporteMaxComp")));
    d.UsaHojasSueltas = q->fieldByName(QStringLiteral("UsaHojasSueltas")).asBoolean();
    return true;
}

// ---- Opening and closing ----------------------------------------------------------------------

bool TKzFisc::abrirDispositivo()
{
    const TDatosFiscalesPtoVta &d = MyQPtsVtsDatosFiscales;
    // The match is exact and case-sensitive: any brand other than "Epson", even an empty one,
    // takes the Hasar path, where EsHasar() still has to accept it.
    ImpFiscal = d.Marca == QLatin1String("Epson") ? TImpresoraFiscal::TIFEpson
                                                  : TImpresoraFiscal::TIFHasar;
    ImpModelo = d.Modelo;
    PuertoCom = quint8(d.Puerto);
    if (ImpFiscal == TImpresoraFiscal::TIFHasar) {
        if (!EsHasar())
            return false;
        LogFiscalEnvio(QStringLiteral("HsrInic Modelo/COM/Bau"));
        // Port, speed, wait and model are set before Comenzar, which starts the session with them.
        // A wait of 0 leaves the control's own value.
        HasarOcx->Puerto = PuertoCom;
        HasarOcx->Baudios = d.Baudios;
        if (d.TiempoDeEspera != 0)
            HasarOcx->SetTiempoDeEspera(d.TiempoDeEspera);
        HasarOcx->Modelo = ImpModelo;
        HasarOcx->PrecioBase = true;
        LogFiscalEnvio(QStringLiteral("Comenzar"));
        HasarOcx->Comenzar();
        // A controller that cannot be reached fails the set-up as a fiscal error does.
        const bool ok = !HasarOcx->HuboErrorFiscal() && !HasarOcx->HuboErrorComunicacion();
        // Logged before returning, so a failed start also leaves its answer in the log.
        LogFiscalRespuesta(QString());
        return ok;
    }
    // This path only sets properties: true means the control is configured, not that the printer
    // has answered.
    if (ImpModelo == 100) {
        EpsonOcx = std::make_unique<TEpsonPrinterFiscal>();
        if (d.TiempoDeEspera > 0)
            EpsonOcx->MsEspera = d.TiempoDeEspera * 1000;
        // Values go to this control as text, under the property identifiers of EpsonDisp.
        EpsonOcx->FijarPropiedad(EpsonDisp::PropPuerto, QString::number(PuertoCom));
        EpsonOcx->FijarPropiedad(EpsonDisp::PropBaudios, QString::number(d.Baudios));
        LogFiscalRespuesta(QString());
        return true;
    }
    // The configured wait is multiplied by 1000 for MsEspera, so 5 becomes 5000; 0 or less keeps
    // the control's value.
    if (ImpModelo == 101) {
        if (d.TiempoDeEspera > 0)
            EpsonFPHostControl1->MsEspera = d.TiempoDeEspera * 1000;
        EpsonFPHostControl1->ClosePort();
        // CommPort counts from 0 while the setting counts from 1: COM7 is stored as 7 and passed
        // as 6.
        EpsonFPHostControl1->CommPort = PuertoCom - 1;
        EpsonFPHostControl1->Purge();
        EpsonFPHostControl1->OpenPort();
        // Each field is two characters that include NUL, so they are joined from QChar values; a
        // plain C string would end at the first NUL.
        EpsonFPHostControl1->AddDataField(QString(QChar(0)) + QChar(1));
        EpsonFPHostControl1->AddDataField(QString(QChar(0)) + QChar(0));
        EpsonFPHostControl1->SendCommand();
        FPEpsonDelay();
        return true;
    }
    // An Epson model other than 100 or 101 has no path here, and InicializarImpFiscal then
    // discards the object.
    return false;
}

// Can be called again at no cost: for the same point of sale it returns true without rereading the
// settings. Changed settings take effect only after FinalizarImpFiscal.
bool InicializarImpFiscal(qint32 idPtoVta)
{
    if (driver()) {
        if (driver()->IdPtoVta == idPtoVta)
            return true;
        // Another point of sale's printer: never print or number on it.
        FinalizarImpFiscal();
    }
    // The object is published before the device is opened because the log functions called while
    // opening find it through KzFisc().
    driver() = std::make_unique<TKzFisc>();
    driver()->ModoDebug = EsDebugFiscal();
    driver()->IdPtoVta = idPtoVta;
    // The settings must load first, since abrirDispositivo reads them. Either failure resets the
    // pointer, so KzFisc() never returns a half-opened printer.
    if (!driver()->CargarDatosFiscales(idPtoVta) || !driver()->abrirDispositivo()) {
        driver().reset();
        return false;
    }
    return true;
}

// Does nothing when no printer is open. The answer to Finalizar is logged before the reset,
// because LogFiscalRespuesta needs the live object; the reset then closes the Epson port through
// the destructor.
void FinalizarImpFiscal()
{
    TKzFisc *d = KzFisc();
    if (!d)
        return;
    if (d->EsHasar()) {
        LogFiscalEnvio(QStringLiteral("Finalizar."));
        d->HasarOcx->Finalizar();
        LogFiscalRespuesta(QString());
    }
    driver().reset();
}

// Returns the model's low byte, or 0 after telling the user that the start failed, so callers must
// test for 0 before using it as a model.
quint8 InicializarImpFiscalModelo(qint32 idPtoVta)
{
    if (!InicializarImpFiscal(idPtoVta)) {
        MsjError(QStringLiteral("No se pudo Inicializar el Controlador Fiscal."));
        return 0;
    }
    return quint8(KzFisc()->ImpModelo & 0xFF);
}

// ---- Log --------------------------------------------------------------------------------------

QString ArchivoLogFiscal()
{
    const QString log
        = ArchivoLog().isEmpty() ? UbicarArchivoDePrograma(QStringLiteral(".Log")) : ArchivoLog();
    // Only the folder is kept: a general log at /x/y/app.log gives /x/y/Fiscal.log.
    return QFileInfo(log).absolutePath() + QStringLiteral("/Fiscal.log");
}

namespace {

// A log that cannot be written is reported once per line to the warnings and never stops a
// document half printed on the device.
void escribirLineaLog(const QString &texto, TDateTime fechaHora)
{
    // A fechaHora of 0 stands for the current time.
    const QDateTime cuando
        = fechaHora == 0 ? QDateTime::currentDateTime() : FechaAQDateTime(fechaHora);
    try {
        AgregarLineaTxt(ArchivoLogFiscal(), FormatearLineaLog(cuando, texto));
    } catch (const EInOutError &e) {
        qWarning("Fiscal.log: %s", qPrintable(e.mensaje()));
    }
}

} // namespace

// If creation fails there is a warning and no opening line; LogFiscal still goes on to try its own
// line.
void CrearLogFiscal()
{
    try {
        CrearArchivoTxt(ArchivoLogFiscal());
    } catch (const EInOutError &e) {
        qWarning("Fiscal.log: %s", qPrintable(e.mensaje()));
        return;
    }
    escribirLineaLog(QStringLiteral("Inició Archivo Log."), 0);
}

void LogFiscal(const QString &texto, TDateTime fechaHora)
{
    // Tested on each line, so a log removed while the program runs is started again.
    if (!QFile::exists(ArchivoLogFiscal()))
        CrearLogFiscal();
    escribirLineaLog(texto, fechaHora);
}

// Only writes the log; the command itself is sent by the caller. On a Hasar, "Comenzar" is logged
// as "HsrEnv Comenzar : "; otherwise the text goes unchanged.
void LogFiscalEnvio(const QString &texto, TDateTime fechaHora)
{
    TKzFisc *d = KzFisc();
    if (d && d->EsHasar())
        LogFiscal(QStringLiteral("HsrEnv ") + texto + QStringLiteral(" : "), fechaHora);
    else
        LogFiscal(texto, fechaHora);
}

// Reads the answer the control currently holds, so call it before another command replaces it.
// With no printer open, or with model 101, nothing is written.
void LogFiscalRespuesta(const QString &texto, TDateTime fechaHora)
{
    TKzFisc *d = KzFisc();
    if (!d)
        return;
    if (d->EsHasar()) {
        // Answer 0 is the whole reply and its fields are numbered from 1. Two separators mean
        // three fields, so the loop reads 1 to 3; a reply without separators still reads field 1.
        const int n = int(d->HasarOcx->Respuesta(0).count(QChar(SeparadorCampos)));
        QString linea = QStringLiteral("HsrRpta ") + texto + QStringLiteral(" : ");
        for (int i = 1; i <= n + 1; ++i)
            linea += d->HasarOcx->Respuesta(i) + QLatin1Char(',');
        LogFiscal(linea, fechaHora);
    } else if (d->ImpModelo == 100 && d->EpsonOcx) {
        QStringList campos;
        for (int i = 3; i <= 19; ++i)
            campos << d->EpsonOcx->Propiedad(EpsonDisp::PropCampo(i));
        LogFiscal(QStringLiteral("EpsRpta ") + texto + QStringLiteral(" : ")
                + campos.join(QLatin1Char(',')),
            fechaHora);
    }
}

// ---- Errors and states ------------------------------------------------------------------------

bool TKzFisc::HuboError(bool emiteMsj)
{
    // Only Hasar printers are asked; for the others false says nothing about the device.
    if (!EsHasar())
        return false;
    LogFiscalEnvio(QStringLiteral("HuboError?"));
    QString etiqueta;
    // The first condition found names the error in the log: communication, then fiscal, mechanical
    // and paper.
    if (HasarOcx->HuboErrorComunicacion())
        etiqueta = QStringLiteral("Hubo Error Comunicacion ");
    else if (HasarOcx->HuboErrorFiscal())
        etiqueta = QStringLiteral("Hubo Error Fiscal ");
    else if (HasarOcx->HuboErrorMecanico())
        etiqueta = QStringLiteral("Hubo Error Mecanico ");
    else if (HasarOcx->HuboFaltaPapel())
        etiqueta = QStringLiteral("Hubo FaltaPapel ");
    else
        return false;
    LogFiscalRespuesta(etiqueta);
    if (emiteMsj) {
        QString msj;
        // A communication error has its own text; the other errors are explained from the two
        // status words in the reply.
        if (HasarOcx->HuboErrorComunicacion()) {
            msj = HasarOcx->ErrorComunicacion();
        } else {
            DecodificarRespuestaHasar(HasarOcx->Respuesta(1), HasarOcx->Respuesta(2), msj);
            // Tested apart from the label, so a fiscal error that coincides with missing paper
            // shows both.
            if (HasarOcx->HuboFaltaPapel())
                msj = QStringLiteral("Falta papel en el Controlador Fiscal.") + msj;
        }
        MsjError(msj);
    }
    return true;
}

// Turns the printer and fiscal status words, in hexadecimal, into Spanish text. A word that cannot
// be parsed becomes 0 and adds nothing. The previous content of msj is replaced, so callers add
// any prefix afterwards.
void TKzFisc::DecodificarRespuestaHasar(
    const QString &estadoImp, const QString &estadoFiscal, QString &msj)
{
    const uint imp = estadoImp.toUInt(nullptr, 16);
    const uint fis = estadoFiscal.toUInt(nullptr, 16);
    // Bits are independent and their texts are joined in table order: "0084" gives "Falla
    // Impresora." followed by "Buffer vacío.". Bits not listed are ignored.
    static const std::pair<uint, const char16_t *> bitsImp[] = {
        { 0x0004, u"Falla Impresora." },
        { 0x0008, u"Impresora fuera de línea." },
        { 0x0010, u"Auditoria." },
        { 0x0020, u"Tickets." },
        { 0x0040, u"Buffer lleno." },
        { 0x0080, u"Buffer vacío." },
        { 0x0100, u"Toma de hojas sueltas preparadas." },
        { 0x0200, u"Hojas sueltas preparadas." },
        { 0x0400, u"Toma de hojas validación preparadas." },
        { 0x0800, u"Papel para validación presente." },
    };
    static const std::pair<uint, const char16_t *> bitsFis[] = {
        { 0x0001, u"Falla memoria fiscal." },
        { 0x0002, u"Falla memoria trabajo." },
        { 0x0004, u"Poca bater¡a." },
        { 0x0008, u"Comando no reconocido." },
        { 0x0010, u"Campo de datos inv\u00A0lido." },
        { 0x0020, u"Comando inv\u00A0lido para estado fiscal." },
        { 0x0040, u"Desbordamiento de Totales." },
        { 0x0080, u"Memoria Fiscal llena." },
        { 0x0100, u"Memoria Fiscal casi llena." },
    };
    QString texto;
    for (const auto &[bit, t] : bitsImp)
        if (imp & bit)
            texto += QString::fromUtf16(t);
    // Separates the printer part from the fiscal part, and is added even when either is empty.
    texto += QLatin1Char('\r');
    for (const auto &[bit, t] : bitsFis)
        if (fis & bit)
            texto += QString::fromUtf16(t);
    // From here on some bits change meaning with a neighbour, so they cannot go in the table.
    // 0x0200 alone gives "Impresor CERTIFICADO.", 0x0400 alone "Desfiscalizado por soft.", and
    // both together give the two FISCALIZADO texts.
    if (fis & 0x0200)
        texto += (fis & 0x0400) ? QStringLiteral("Controlador FISCALIZADO.")
                                : QStringLiteral("Impresor CERTIFICADO.");
    if (fis & 0x0400)
        texto += (fis & 0x0200) ? QStringLiteral("Impresor FISCALIZADO.")
                                : QStringLiteral("Desfiscalizado por soft.");
    if (fis & 0x0800)
        texto += QStringLiteral("Se necesita cierre de jornada fiscal.");
    if (fis & 0x1000)
        texto += QStringLiteral("Comprobante fiscal abierto.");
    // "2000" reads as a non-fiscal document open; "3000" also has 0x1000 and reads as a fiscal
    // one.
    if (fis & 0x2000)
        texto += (fis & 0x1000) ? QStringLiteral("Documento fiscal abierto.")
                                : QStringLiteral("Documento no fiscal abierto.");
    if (fis & 0x4000)
        texto += QStringLiteral("Impresión de hoja suelta iniciada.");
    msj = texto;
}

// The message appears only in debug mode, but the log line is attempted either way.
void TKzFisc::RespuestaAlLog(const QString &etiqueta)
{
    DebugRespuesta(true);
    LogFiscalRespuesta(etiqueta);
}

void TKzFisc::DebugRespuesta(bool detallada)
{
    if (!ModoDebug)
        return;
    switch (ImpModelo) {
    case 8:
    case 13:
    case 19:
    case 35:
        // The detail flag matters only for these models: decoded status words or the raw reply.
        // Model 100 shows the same list in both cases.
        if (detallada) {
            QString msj;
            DecodificarRespuestaHasar(HasarOcx->Respuesta(1), HasarOcx->Respuesta(2), msj);
            MsjInformacion(msj);
        } else {
            MsjInformacion(HasarOcx->Respuesta(0));
        }
        break;
    case 100: {
        if (!EpsonOcx)
            break;
        QString texto = QStringLiteral("Respuesta 3 a 19: ");
        for (int n = 3; n <= 19; ++n) {
            if (n > 3)
                texto += QLatin1Char('\r');
            // Field numbers are padded to two digits, as in "03:" and "19:".
            texto += QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + QLatin1Char(':')
                + EpsonOcx->Propiedad(EpsonDisp::PropCampo(n));
        }
        MsjInformacion(texto);
        break;
    }
    default:
        break;
    }
}

bool TKzFisc::DocumentoFiscalAbierto(bool emiteMsj)
{
    if (!EsHasar())
        return false;
    LogFiscalEnvio(QStringLiteral("HayDocFiscAbierto?"));
    // 3 is the position of S_FISCAL_RECEIPT_OPENED in NombreEstadoControlador; other states count
    // as not open here.
    if (HasarOcx->EstadoControlador() == 3) {
        LogFiscalRespuesta(QStringLiteral("Hay un Doc Fiscal Abierto "));
        if (emiteMsj)
            MsjError(QStringLiteral("Hay un Documneto Fiscal Abierto"));
        return true;
    }
    LogFiscalRespuesta(QStringLiteral("No Hay un Doc Fiscal Abierto "));
    return false;
}

bool TKzFisc::DocumentoFiscalNoHomoAbierto(bool emiteMsj)
{
    if (!EsHasar())
        return false;
    LogFiscalEnvio(QStringLiteral("HayDocFiscNoHomoAbierto?"));
    QString texto;
    // 13, 20 and 23 are S_CREDIT_NOTE, S_EMBARK and S_DNFH_RECEIPT_OPENED in
    // NombreEstadoControlador. Any other state is logged as "No ".
    switch (HasarOcx->EstadoControlador()) {
    case 13:
        texto = QStringLiteral("Hay un DocNoFiscH NotCredito Abierto ");
        break;
    case 20:
        texto = QStringLiteral("Hay un DocNoFiscH Remito Abierto ");
        break;
    case 23:
        texto = QStringLiteral("Hay un DocNoFiscH Abierto ");
        break;
    default:
        LogFiscalRespuesta(QStringLiteral("No "));
        return false;
    }
    LogFiscalRespuesta(texto);
    if (emiteMsj)
        MsjError(texto);
    return true;
}

void TKzFisc::FPEpsonDelay()
{
    // SendCommand has already waited, within its limit; the state can only be 2 inside it.
}

// The state is the index into the table, so the order of the names must not change. 255 lies
// outside it and is handled apart; an unknown state gives an empty string, which
// MostrarEstadoControlador shows as no message.
QString NombreEstadoControlador(int estado)
{
    static const char *const nombres[] = { "S_NONFORMATTED_MEMORY", "S_NONINITIALIZED_MEMORY",
        "S_RECEIPT_NOT_OPENED", "S_FISCAL_RECEIPT_OPENED", "S_FISCAL_TEXT_ISSUED",
        "S_NONFISCAL_RECEIPT_OPENED", "S_TENDER", "S_TENDER_CLEARED", "S_PERCEPTION", "S_KILLED",
        "S_RETURN_RECHARGE", "S_DISCOUNT_CHARGE", "S_RECEIPT_CONCEPT", "S_CREDIT_NOTE",
        "S_CREDIT_NOTE_DISCOUNT", "S_CREDIT_NOTE_RETURN", "S_CREDIT_NOTE_PERCEPTION",
        "S_CREDIT_NOTE_TEXT", "S_INTERNAL_USE_RECEIPT", "S_QUOTATION", "S_EMBARK", "S_ACCOUNT",
        "S_BLOCKED", "S_DNFH_RECEIPT_OPENED", "S_CREDIT_NOTE_TENDER" };
    if (estado >= 0 && estado < int(std::size(nombres)))
        return QString::fromLatin1(nombres[estado]);
    return estado == 255 ? QStringLiteral("S_NONE") : QString();
}

// Does nothing outside debug mode. A Hasar is asked for its state, while model 100 only has its
// current answer logged.
void MostrarEstadoControlador()
{
    TKzFisc *d = KzFisc();
    if (!d || !d->ModoDebug)
        return;
    if (d->EsHasar()) {
        LogFiscalEnvio(QStringLiteral("EstadoControlador."));
        const QString nombre = NombreEstadoControlador(d->HasarOcx->EstadoControlador());
        if (!nombre.isEmpty())
            MsjInformacion(nombre);
        LogFiscalRespuesta(QString());
    } else if (d->ImpModelo == 100) {
        LogFiscalRespuesta(QString());
    }
}

// Translates the program's VAT condition into the letter the printer model expects. With no
// printer open the result is defecto, whatever model is passed.
QChar CondIvaImpFiscal(quint8 condIva, quint8 modelo, QChar defecto)
{
    if (!KzFisc())
        return defecto;
    // The two makers need separate tables because the same letter differs in meaning: 'N' is
    // condition 3 on a Hasar and 5 on an Epson.
    if (EsModeloHasar(modelo))
        return SegunTabla<int, QChar>(condIva,
            { { 1, u'C' }, { 2, u'I' }, { 3, u'N' }, { 4, u'E' }, { 5, u'A' }, { 7, u'M' } },
            defecto);
    if (modelo == 100 || modelo == 101)
        return SegunTabla<int, QChar>(condIva,
            { { 1, u'F' }, { 2, u'I' }, { 3, u'R' }, { 4, u'E' }, { 5, u'N' }, { 77, u'M' } },
            defecto);
    return defecto;
}
