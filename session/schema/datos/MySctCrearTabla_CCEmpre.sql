-- Cuenta corriente de empresas y saldos por empresa y entidad.
-- Los saldos van en InnoDB como el diario: así un movimiento deshecho no deja el saldo desfasado.
-- Una sola fila de saldo por empresa y entidad (clave única): los primeros movimientos de una
-- empresa grabados a la vez desde dos puestos se suman en la misma fila.
DROP TABLE IF EXISTS `CCEmpre`;
DROP TABLE IF EXISTS `CCEmpreInxSaldos`;
CREATE TABLE `CCEmpre` (
  `Id_CCEmpre` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT UNSIGNED DEFAULT NULL,
  `Id_PtoVta` SMALLINT DEFAULT NULL,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `Id_SubComprobante` BIGINT DEFAULT NULL,
  `TipoComprobante` TINYINT UNSIGNED DEFAULT NULL,
  `NroPtoVta` VARCHAR(4) DEFAULT NULL,
  `NroComprobante` VARCHAR(20) DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `CodigoEmpresa` CHAR(10) DEFAULT NULL,
  `Fecha` DATE DEFAULT NULL,
  `Concepto` VARCHAR(80) DEFAULT NULL,
  `NombreEmpresa` VARCHAR(40) DEFAULT NULL,
  `Divisa` CHAR(1) DEFAULT 'P',
  `Cotizacion` DECIMAL(20,9) DEFAULT 1,
  `Importe` DECIMAL(20,9) DEFAULT NULL,
  `ImportePagado` DECIMAL(20,9) DEFAULT NULL,
  `Usuario` VARCHAR(20) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT NULL,
  `CompletoMySql` BOOL DEFAULT FALSE,
  PRIMARY KEY (`Id_CCEmpre`),
  KEY `Inx2` (`Id_Comprobante`, `Id_SubComprobante`),
  KEY `Inx3` (`Id_Empresa`, `Estado`, `Fecha`),
  KEY `Inx4` (`Fecha`, `Estado`),
  KEY `Inx5` (`Id_Entidad`, `Id_Empresa`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `CCEmpreInxSaldos` (
  `Id_Emp` BIGINT DEFAULT NULL,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Clase` CHAR(1) DEFAULT NULL,
  `Divisa` CHAR(1) DEFAULT NULL,
  `Saldo` DECIMAL(20,9) DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  UNIQUE KEY `Inx1` (`Id_Emp`, `Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Disparadores y rutinas de estas tablas
-- #incluir routines/SaldosCCEmpre.sql
-- #incluir triggers/TrgBeforeInsertCCEmpre.sql
-- #incluir triggers/TrgAfterInsertCCEmpre.sql
-- #incluir triggers/TrgAfterUpdateCCEmpre.sql
-- #incluir triggers/TrgAfterDeleteCCEmpre.sql
