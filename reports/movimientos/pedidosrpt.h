#pragma once
// Order reports over the lines of customer orders (kind 6) or purchase orders (kind 10), each
// line with its delivered and pending quantity and its latest delivery date: the orders of one
// company and the orders of one article.

#include "foundation/kzconjcodigos.h"
#include "printing/reportegrilla.h"
#include "reports/movimientos/parametrosmovimientos.h"

struct TParamPedidos
{
    quint8 Clase = 6; // 6 customer orders, 10 purchase orders
    TParamMovimientos M; // dates, categories (company report), company or article
    SetOfByte Tipos; // the voucher types chosen
    SetOfByte Estados; // empty: every state the row filter lets through
};

TDescripcionGrilla DescripcionPedidosDeEmpresa(const TParamPedidos &p);
TDescripcionGrilla DescripcionPedidosDeArticulo(const TParamPedidos &p);

void ImprimirPedidosDeEmpresa(quint8 clase);
void ImprimirPedidosDeArticulo(quint8 clase);
