-- Constancias de CUIT guardadas de una empresa
DROP TABLE IF EXISTS `Empresas_ConstanciasCUIT`;
CREATE TABLE `Empresas_ConstanciasCUIT` (
  `Id_EmpConsCUIT` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `FechaHoraAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `FechaDesde` DATE DEFAULT NULL,
  `FechaHasta` DATE DEFAULT NULL,
  `Imagen` BLOB(100000),
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_EmpConsCUIT`),
  KEY `Inx2` (`Id_Empresa`),
  KEY `Inx3` (`Id_Comprobante`, `FechaDesde`, `FechaHasta`),
  KEY `Inx4` (`Id_Empresa`, `FechaDesde`, `FechaHasta`),
  KEY `Inx5` (`Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
