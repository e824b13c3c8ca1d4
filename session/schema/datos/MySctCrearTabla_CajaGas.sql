-- Retiros y aportes de caja imputados a un rubro
DROP TABLE IF EXISTS `CajaGas`;
DROP TABLE IF EXISTS `CajaGasTotalesMes`;
CREATE TABLE `CajaGas` (
  `Id_CajaGas` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT UNSIGNED DEFAULT NULL,
  `Id_PtoVta` SMALLINT DEFAULT NULL,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `CompTipo` TINYINT UNSIGNED DEFAULT NULL,
  `CompPtoVta` VARCHAR(4) DEFAULT NULL,
  `CompNro` CHAR(10) DEFAULT NULL,
  `Id_CjaRubGas` BIGINT DEFAULT NULL,
  `CODIGO` SMALLINT(4) DEFAULT NULL,
  `FECHA` DATE DEFAULT NULL,
  `DESCRIPCION` VARCHAR(40) DEFAULT NULL,
  `Importe` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Divisa` CHAR(1) DEFAULT NULL,
  `VALDIVISA` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `VARIOS` VARCHAR(20) DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT NULL,
  PRIMARY KEY (`Id_CajaGas`),
  KEY `Inx2` (`Id_Entidad`, `Id_Sucursal`, `Estado`),
  KEY `Inx3` (`Id_Entidad`, `Id_Sucursal`, `Estado`, `Id_Comprobante`),
  KEY `Inx4` (`Id_Entidad`, `Id_Sucursal`, `Estado`, `FECHA`),
  KEY `Inx5` (`Id_Entidad`, `Id_Sucursal`, `Estado`, `Id_Comprobante`, `FECHA`),
  KEY `Inx6` (`Id_Entidad`, `Id_Sucursal`, `Estado`, `Id_Comprobante`, `FECHA`, `CODIGO`),
  KEY `Inx7` (`Id_Entidad`, `Id_Sucursal`, `Estado`, `CODIGO`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Lo que suman en el mes los movimientos de cada rubro en cada sucursal (anulados, 3, y
-- eliminados, 22, no suman; tampoco los que no tienen rubro), llevado por los disparadores de
-- CajaGas en la misma transacción que el movimiento: el control del límite mensual lee una fila.
-- Mes es el primer día del mes.
CREATE TABLE `CajaGasTotalesMes` (
  `Id_Entidad` BIGINT NOT NULL,
  `Id_Sucursal` TINYINT UNSIGNED NOT NULL,
  `CODIGO` SMALLINT(4) NOT NULL,
  `Mes` DATE NOT NULL,
  `Importe` DECIMAL(20,9) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Id_Entidad`, `Id_Sucursal`, `CODIGO`, `Mes`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Disparadores y rutinas de estas tablas
-- #incluir routines/TotalesCajaGas.sql
-- #incluir triggers/TrgAfterInsertCajaGas.sql
-- #incluir triggers/TrgAfterUpdateCajaGas.sql
-- #incluir triggers/TrgAfterDeleteCajaGas.sql
