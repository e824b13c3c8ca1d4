// Voucher numbers, CUIT, CBU and the bar code of authorised vouchers (part of the kzstring
// routines).
#include "foundation/kzstring.h"

#include "foundation/kznumeros.h"

#include <QDate>
#include <utility>

namespace {

// Held in a function-local static, so it is built on first use, and returned by reference so that
// FijarConfirmacionCUIT can swap the function in place.
std::function<bool(const QString &)> &confirmacionCUIT()
{
    static std::function<bool(const QString &)> f;
    return f;
}

// Accepts ASCII digits alone; QChar::isDigit would also take the digits of other scripts.
bool esDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// ---- Voucher numbers, tax and bank identifiers --------------------------------------------

QString PtoVtaATexto(int ptoVta)
{
    return RellenarIzquierda(QString::number(ptoVta), 4, QLatin1Char('0'));
}

QString NroComprobanteATexto(qint64 numero)
{
    return RellenarIzquierda(QString::number(numero), 8, QLatin1Char('0'));
}

QString RellenarNroComprobante(const QString &numero)
{
    return RellenarIzquierda(numero, 8, QLatin1Char('0'));
}

QString FormatearNroComprobante(int ptoVta, qint64 numero)
{
    return PtoVtaATexto(ptoVta) + QLatin1Char('-') + NroComprobanteATexto(numero);
}

QString FormatearNroComprobanteTxt(const QString &ptoVta, const QString &numero)
{
    // Longer numbers skip the padding and are kept whole.
    const QString nro = numero.size() > 8 ? numero : RellenarIzquierda(numero, 8, QLatin1Char('0'));
    return RellenarIzquierda(ptoVta, 4, QLatin1Char('0')) + QLatin1Char('-') + nro;
}

QString FormatearCUIT(const QString &cuit)
{
    QString r = SoloNumerosDecimales(cuit);
    // The later hyphen goes in first, so that it does not shift the earlier position: 20123456786
    // becomes 2012345678-6, then 20-12345678-6. Shorter input gets just the hyphens it reaches:
    // 201 gives 20-1.
    if (r.size() > 10)
        r.insert(10, QLatin1Char('-'));
    if (r.size() > 2)
        r.insert(2, QLatin1Char('-'));
    return r;
}

std::function<bool(const QString &)> FijarConfirmacionCUIT(
    std::function<bool(const QString &)> confirmar)
{
    return std::exchange(confirmacionCUIT(), std::move(confirmar));
}

bool ValidarCUIT(const QString &cuit, bool preguntar)
{
    static const int pesos[] = { 5, 4, 3, 2, 7, 6, 5, 4, 3, 2 };
    const QString d = SoloNumeros(cuit);
    bool valido = false;
    // Eight zeros in the middle are refused here because the sum alone would let them through:
    // eleven zeros add up to 0 and match the check digit 0.
    if (d.size() == 11 && d.mid(2, 8) != QLatin1String("00000000")) {
        int suma = 0;
        for (int i = 0; i < 10; ++i)
            suma += d[i].digitValue() * pesos[i];
        const int resto = suma % 11;
        // For 20-12345678 the sum is 148, the remainder 5 and the check digit 6. A remainder of 1
        // gives 10, which no single digit can equal, so such a number is invalid.
        const int verificador = resto == 0 ? 0 : 11 - resto;
        valido = verificador == d[10].digitValue();
    }
    if (valido)
        return true;
    // The answer to the question becomes the result, so with preguntar set, true may mean that the
    // user accepted a wrong number.
    if (preguntar && confirmacionCUIT())
        return confirmacionCUIT()(QStringLiteral("CUIT Incorrecto, Continua?."));
    return false;
}

QChar DigitoVerificadorCBU(const QString &texto, int primera, int ultima)
{
    static const int pesos[] = { 3, 1, 7, 9 };
    if (ultima < primera)
        return QLatin1Char('0');
    int suma = 0;
    int k = 0;
    for (int pos = ultima; pos >= primera; --pos, ++k) {
        // Positions count from 1, and those outside the text count as 0.
        const QChar c = (pos >= 1 && pos <= texto.size()) ? texto[pos - 1] : QLatin1Char('0');
        // The weights run from the right-hand end: 0000012 gives 2*3 + 1*1 = 7, hence the check
        // digit 3.
        suma += (esDigito(c) ? c.digitValue() : 0) * pesos[k % 4];
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return QChar('0' + (10 - suma % 10) % 10);
}

bool ValidarCBU(const QString &cbu)
{
    if (cbu.size() != 22 || !EsNumeroEntero(cbu))
        return false;
    // The eighth digit checks the first seven, and the last one checks positions 9 to 21.
    return cbu[7] == DigitoVerificadorCBU(cbu, 1, 7) && cbu[21] == DigitoVerificadorCBU(cbu, 9, 21);
}

QString CodigoBarrasFE(const QString &cuit, int tipoComprobante, int ptoVta, const QString &cae,
    const QDate &vencimientoCae)
{
    if (!vencimientoCae.isValid())
        return QString();
    const QString vto = QStringLiteral("%1%2%3")
                            .arg(vencimientoCae.year(), 4, 10, QLatin1Char('0'))
                            .arg(vencimientoCae.month(), 2, 10, QLatin1Char('0'))
                            .arg(vencimientoCae.day(), 2, 10, QLatin1Char('0'));
    // The 39 digits are 11 of CUIT, 2 of voucher type, 4 of point of sale, 14 of cae and 8 of
    // date.
    const QString base = SoloNumerosDecimales(cuit)
        + RellenarIzquierda(QString::number(tipoComprobante), 2, QLatin1Char('0'))
        + RellenarIzquierda(QString::number(ptoVta), 4, QLatin1Char('0')) + cae + vto;
    // The bar code carries digits only: anything else cannot be encoded in Interleaved 2 of 5.
    if (base.size() != 39 || !EsNumeroEntero(base))
        return QString();
    int impares = 0, pares = 0;
    // Index 0 is the first position, so even indexes belong to the odd positions, which weigh
    // three.
    for (int i = 0; i < 39; ++i)
        ((i % 2 == 0) ? impares : pares) += base[i].digitValue();
    const int total = impares * 3 + pares;
    // A total of 123 adds a 7. The result has 40 digits, an even count, as Interleaved 2 of 5
    // encodes digits in pairs.
    return base + QChar('0' + (10 - total % 10) % 10);
}
