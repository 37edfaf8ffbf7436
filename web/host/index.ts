// The typed client of the desktop host: every host command and host event goes through here.
export {
  desktopHost, deviceSecrets, errorText, HOST_EVENTS, inDesktopHost, NO_HOST_KEYRING, onHostEvent, titlebar,
  type DeviceSecrets, type HostClient, type TitlebarController, type TitlebarNavigation, type WindowAction,
} from './client';
