-- Diario de stock, saldos por clave, stock por depósito y motivos de movimientos manuales
DROP TABLE IF EXISTS `Stock`;
DROP TABLE IF EXISTS `StockInx`;
DROP TABLE IF EXISTS `Stock_Depositos`;
DROP TABLE IF EXISTS `Stock_TipoMovimientos`;
CREATE TABLE `Stock` (
  `Id_Stock` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT NOT NULL DEFAULT 0,
  `Id_Articulo` BIGINT NOT NULL DEFAULT 0,
  `Id_Deposito` MEDIUMINT NOT NULL DEFAULT 0,
  `Id_Comp` BIGINT NOT NULL DEFAULT 0,
  `Id_Despacho` BIGINT NOT NULL DEFAULT 0,
  `Id_Lote` BIGINT NOT NULL DEFAULT 0,
  `Id_Serie` BIGINT NOT NULL DEFAULT 0,
  `FechaHora` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `CodArt` VARCHAR(20) DEFAULT NULL,
  `StkAnt` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `StkComp` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Stock` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Activo` BOOL DEFAULT FALSE,
  PRIMARY KEY (`Id_Stock`),
  -- La clave del saldo: su fila más nueva es la activa. Activo no va en ningún índice: retirar la
  -- fila anterior de una clave cambia sólo la fila, no índices (los saldos se leen de StockInx).
  KEY `Inx2` (`Id_Articulo`, `Id_Entidad`, `Id_Deposito`, `Id_Despacho`, `Id_Lote`, `Id_Serie`),
  KEY `Inx6` (`Id_Comp`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `StockInx` (
  `Id_Articulo` BIGINT NOT NULL DEFAULT 0,
  `Id_Entidad` BIGINT NOT NULL DEFAULT 0,
  `Id_Deposito` MEDIUMINT NOT NULL DEFAULT 0,
  `Id_Despacho` BIGINT NOT NULL DEFAULT 0,
  `Id_Lote` BIGINT NOT NULL DEFAULT 0,
  `Id_Serie` BIGINT NOT NULL DEFAULT 0,
  `Stock` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  -- La fila activa del diario cuyo saldo lleva (0: ninguna).
  `Id_Stock` BIGINT NOT NULL DEFAULT 0,
  -- 1 en la fila viva de una clave (estado 20), NULL en las demás: la clave única admite una sola
  -- fila viva por clave y cualquier cantidad de filas dadas de baja.
  `Viva` TINYINT AS (IF(`Estado` = 20, 1, NULL)) PERSISTENT,
  -- Un movimiento toma la fila viva de su clave por esta clave (no la fila del artículo), y la
  -- primera fila de una clave no se crea dos veces aunque dos puestos la muevan a la vez.
  UNIQUE KEY `Inx1` (`Id_Articulo`, `Id_Entidad`, `Id_Deposito`, `Id_Despacho`, `Id_Lote`,
                     `Id_Serie`, `Viva`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `Stock_Depositos` (
  `Id_StockDep` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `Id_Deposito` BIGINT DEFAULT NULL,
  `Stock` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_StockDep`),
  KEY `Inx2` (`Id_Entidad`, `Id_Articulo`, `Id_Deposito`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `Stock_TipoMovimientos` (
  `Id_StkTMov` SMALLINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `IncStock` BOOLEAN DEFAULT TRUE,
  `Motivo` VARCHAR(100) DEFAULT NULL,
  `Comentario` TINYTEXT,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_StkTMov`),
  KEY `Inx2` (`Id_Entidad`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Disparadores y rutinas de estas tablas
-- #incluir triggers/TrgAfterInsertStock.sql
-- #incluir triggers/TrgBeforeUpdateStockInx.sql
