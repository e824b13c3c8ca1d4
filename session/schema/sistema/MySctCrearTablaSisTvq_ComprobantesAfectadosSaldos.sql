-- Aplicaciones entre comprobantes (un cobro a facturas, una nota de crédito a una factura...).
DROP TABLE IF EXISTS ComprobantesAfectadosSaldos;
CREATE TABLE ComprobantesAfectadosSaldos (
  Id_CompAfectadosSaldos BIGINT NOT NULL AUTO_INCREMENT,
  Fecha DATE,
  Tipo SMALLINT,
  Id_Comprobante BIGINT,
  TipoSub SMALLINT,
  Id_SubComprobante BIGINT,
  TipoAfectado SMALLINT,
  Id_ComprobanteAfectado BIGINT,
  SaldoAnt DECIMAL(20,9) NOT NULL DEFAULT 0,
  ImporteAplicado DECIMAL(20,9) NOT NULL DEFAULT 0,
  SaldoPos DECIMAL(20,9) NOT NULL DEFAULT 0,
  FechaUpd TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_CompAfectadosSaldos),
  KEY Inx2 (Id_Comprobante, Estado),
  KEY Inx3 (Id_ComprobanteAfectado, Estado),
  KEY Inx4 (Id_SubComprobante)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
