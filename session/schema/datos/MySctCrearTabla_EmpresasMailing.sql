-- Envíos de correo a empresas
DROP TABLE IF EXISTS `Empresas_Mailing`;
CREATE TABLE `Empresas_Mailing` (
  `Id_EmpMailing` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `FechaHoraAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_EmpMailing`),
  KEY `Inx2` (`Id_Entidad`, `Id_Empresa`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
